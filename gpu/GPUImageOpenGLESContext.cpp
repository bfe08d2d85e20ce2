#include "gpu/GPUImageOpenGLESContext.h"

#include "gpu/GLDebugLog.h"
#include "gpu/GLIncludes.h"
#include "platform/EglContext.h"

namespace
{
/** The context and its use count; one for the process, never destroyed while
    the program runs. The holder's own mutex only guards its fields against a
    thread that forgot the GPU lock; it is no substitute for that lock. */
struct ContextHolder
{
    std::mutex fieldsLock;
    std::unique_ptr<quillet::platform::EglContext> context;
    int32_t useCount = 0;

    /** Creates the context when it is missing (again after a failure). */
    void ensureContext()
    {
        if (context != nullptr)
            return;

        std::string log;
        context = quillet::platform::EglContext::create (&log);

        if (context == nullptr)
            GLDebugLog::write ("cannot create the OpenGL context: " + juce::String (log));
    }

    bool makeCurrent()
    {
        if (context == nullptr)
            return false;

        if (context->makeCurrent())
            return true;

        GLDebugLog::write ("cannot make the OpenGL context current on this thread ("
                           + juce::String (quillet::platform::EglContext::lastErrorText())
                           + "); another thread may still hold it");
        return false;
    }
};

ContextHolder& holder()
{
    // Created on first use and kept: filters may still delete GL objects while
    // other static objects are destroyed at exit.
    static ContextHolder* const instance = []
    {
        auto* created = new ContextHolder();
        created->ensureContext();
        return created;
    }();
    return *instance;
}
} // namespace

bool GPUImageOpenGLESContext::acquireContext()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> lock (h.fieldsLock);
    ++h.useCount;
    h.ensureContext();
    return h.makeCurrent();
}

void GPUImageOpenGLESContext::releaseContext()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> lock (h.fieldsLock);
    --h.useCount;

    if (h.useCount <= 0 && h.context != nullptr)
    {
        // Finish this thread's GL work before another thread may take over.
        if (h.context->isCurrentOnThisThread())
            glFinish();

        h.context->clearCurrent();
    }
}

void GPUImageOpenGLESContext::resetUseCount()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> lock (h.fieldsLock);
    h.useCount = 0;

    if (h.context != nullptr)
        h.context->clearCurrent();
}

int GPUImageOpenGLESContext::maxTextureSize()
{
    const std::lock_guard<std::recursive_mutex> lock (gpuLock());
    GLint size = 0;

    if (acquireContext())
        glGetIntegerv (GL_MAX_TEXTURE_SIZE, &size);

    releaseContext();
    return (int) size;
}

bool GPUImageOpenGLESContext::makeCurrent()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> lock (h.fieldsLock);
    h.ensureContext();
    return h.makeCurrent();
}

int GPUImageOpenGLESContext::useCount()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> lock (h.fieldsLock);
    return h.useCount;
}

bool GPUImageOpenGLESContext::isCurrentOnThisThread()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> lock (h.fieldsLock);
    return h.context != nullptr && h.context->isCurrentOnThisThread();
}

juce::String GPUImageOpenGLESContext::rendererDescription()
{
    const std::lock_guard<std::recursive_mutex> lock (gpuLock());
    juce::String description;

    if (acquireContext())
    {
        const auto* renderer = reinterpret_cast<const char*> (glGetString (GL_RENDERER));
        const auto* version = reinterpret_cast<const char*> (glGetString (GL_VERSION));

        if (renderer != nullptr)
            description << renderer;
        if (version != nullptr)
            description << " / " << version;
    }

    releaseContext();
    return description;
}

std::recursive_mutex& GPUImageOpenGLESContext::gpuLock()
{
    static std::recursive_mutex* const lock = new std::recursive_mutex();
    return *lock;
}
