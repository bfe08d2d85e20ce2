/*
 * Opens Mesa's surfaceless EGL display, creates one desktop OpenGL context on it and moves that
 * context on and off threads. Creation runs as a chain: client extensions, display, display
 * extensions, API binding, config, context. A step that ends the chain logs its reason and yields
 * null, and once the display is initialised it is terminated on the way out. The finished object
 * owns both handles until its destructor. The thread methods bind the OpenGL API before they ask
 * for the current context, because EGL keeps that binding per thread.
 */
#include "platform/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace quillet::platform
{
namespace
{
// Matches whole words in a space-separated list. A plain substring search would find
// "EGL_KHR_surfaceless" inside "EGL_KHR_surfaceless_context"; the tests on both edges reject that
// and the loop goes on behind it.
bool hasExtension (const char* extensionList, const char* name)
{
    // eglQueryString gives null on failure, which then counts as a list without extensions.
    if (extensionList == nullptr)
        return false;

    const auto nameLength = std::strlen (name);

    for (const char* p = extensionList; (p = std::strstr (p, name)) != nullptr; p += nameLength)
    {
        // The order matters: p[-1] may be read only once p is known to lie past the start of the
        // list.
        const bool startsWord = p == extensionList || p[-1] == ' ';
        const bool endsWord = p[nameLength] == '\0' || p[nameLength] == ' ';

        if (startsWord && endsWord)
            return true;
    }

    return false;
}

// Call this before any clean-up. The error text belongs to the latest EGL call, so an eglTerminate
// in between would replace the one that explains the failure.
void setLog (std::string* log, const std::string& text)
{
    if (log != nullptr)
        *log = text + " (" + EglContext::lastErrorText() + ")";
}

EGLDisplay openSurfacelessDisplay (std::string* log)
{
    // Without a display this asks for the client extensions, which can be read before any display
    // is open.
    const char* clientExtensions = eglQueryString (EGL_NO_DISPLAY, EGL_EXTENSIONS);

    if (! hasExtension (clientExtensions, "EGL_MESA_platform_surfaceless"))
    {
        setLog (log, "EGL_MESA_platform_surfaceless is not available");
        return EGL_NO_DISPLAY;
    }

    // An extension function, so its address is looked up at run time instead of being linked.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC> (
        eglGetProcAddress ("eglGetPlatformDisplayEXT"));

    if (getPlatformDisplay == nullptr)
    {
        setLog (log, "eglGetPlatformDisplayEXT is missing");
        return EGL_NO_DISPLAY;
    }

    EGLDisplay display = getPlatformDisplay (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);

    if (display == EGL_NO_DISPLAY || eglInitialize (display, nullptr, nullptr) != EGL_TRUE)
    {
        setLog (log, "the surfaceless EGL display cannot be initialised");
        return EGL_NO_DISPLAY;
    }

    return display;
}

/** A config with the depth and stencil sizes the filters were designed with;
    framebuffer objects carry their own storage, so any OpenGL config serves
    when none has them. */
EGLConfig chooseConfig (EGLDisplay display)
{
    const EGLint wanted[] = { EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                              EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                              EGL_DEPTH_SIZE, 24,
                              EGL_STENCIL_SIZE, 8,
                              EGL_NONE };
    const EGLint anyOpenGL[] = { EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE };

    for (const EGLint* attributes : { wanted, anyOpenGL })
    {
        EGLConfig config = nullptr;
        EGLint count = 0;

        // The call also succeeds when nothing matches and then leaves count at 0, so both tests
        // are needed.
        if (eglChooseConfig (display, attributes, &config, 1, &count) == EGL_TRUE && count > 0)
            return config;
    }

    // Not yet a failure: create() can go on without a config when the display allows that.
    return nullptr;
}
} // namespace

std::unique_ptr<EglContext> EglContext::create (std::string* log)
{
    EGLDisplay display = openSurfacelessDisplay (log);

    if (display == EGL_NO_DISPLAY)
        return nullptr;

    const char* displayExtensions = eglQueryString (display, EGL_EXTENSIONS);

    if (! hasExtension (displayExtensions, "EGL_KHR_surfaceless_context"))
    {
        setLog (log, "EGL_KHR_surfaceless_context is not available");
        eglTerminate (display);
        return nullptr;
    }

    // eglCreateContext makes a context for the thread's bound API, so the binding has to come
    // first.
    if (eglBindAPI (EGL_OPENGL_API) != EGL_TRUE)
    {
        setLog (log, "desktop OpenGL is not available through EGL");
        eglTerminate (display);
        return nullptr;
    }

    EGLConfig config = chooseConfig (display);

    if (config == nullptr && ! hasExtension (displayExtensions, "EGL_KHR_no_config_context"))
    {
        setLog (log, "no OpenGL config");
        eglTerminate (display);
        return nullptr;
    }

    const EGLint contextAttributes[] = { EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                         EGL_NONE };
    EGLContext context = eglCreateContext (display, config != nullptr ? config : EGL_NO_CONFIG_KHR,
                                           EGL_NO_CONTEXT, contextAttributes);

    if (context == EGL_NO_CONTEXT)
    {
        setLog (log, "eglCreateContext failed");
        eglTerminate (display);
        return nullptr;
    }

    // The constructor is private, so std::make_unique cannot reach it. Both handles are valid by
    // now, which is why the destructor does not test them.
    std::unique_ptr<EglContext> result (new EglContext());
    result->display = display;
    result->context = context;
    return result;
}

EglContext::~EglContext()
{
    // EGL only marks a current context for deletion, so it is released first. This reaches the
    // calling thread alone. The display goes last because the context belongs to it.
    clearCurrent();
    eglDestroyContext (display, context);
    eglTerminate (display);
}

bool EglContext::makeCurrent()
{
    // The current-context query and eglMakeCurrent act on the thread's bound
    // API, which starts as OpenGL ES on every new thread.
    eglBindAPI (EGL_OPENGL_API);

    if (eglGetCurrentContext() == context)
        return true;

    return eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

void EglContext::clearCurrent()
{
    eglBindAPI (EGL_OPENGL_API);

    // Another context that is current here stays untouched.
    if (eglGetCurrentContext() == context)
        eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool EglContext::isCurrentOnThisThread() const
{
    // Even this query changes the thread's bound API to OpenGL.
    eglBindAPI (EGL_OPENGL_API);
    return eglGetCurrentContext() == context;
}

// eglGetError also resets the error, so a second call straight after a failure returns
// "EGL_SUCCESS".
std::string EglContext::lastErrorText()
{
    switch (eglGetError())
    {
        case EGL_SUCCESS:             return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED:     return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS:          return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC:           return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:       return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:          return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:         return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY:         return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:           return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER:       return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE:         return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST:        return "EGL_CONTEXT_LOST";
        default:                      return "EGL error";
    }
}
} // namespace quillet::platform
