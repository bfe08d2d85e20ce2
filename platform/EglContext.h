#pragma once

#include <memory>
#include <string>

namespace quillet::platform
{
/** One off-screen desktop OpenGL context (compatibility profile) on Mesa's
    surfaceless EGL platform. It needs no display or X server; framebuffer
    objects are its only render targets. This is the only place in the
    program that talks to EGL.

    A context can be current on one thread at a time. Making it current on a
    second thread while the first still holds it fails (EGL refuses quietly),
    so callers hand it over with clearCurrent() on the first thread. */
class EglContext
{
public:
    /** Opens the surfaceless display and creates the context, or returns
        null when the system cannot give one. When log is set, the reason of a
        failure is written to it. */
    static std::unique_ptr<EglContext> create (std::string* log = nullptr);

    /** Makes the context not current (when it is current here), destroys it
        and releases the display. */
    ~EglContext();

    EglContext (const EglContext&) = delete;
    EglContext& operator= (const EglContext&) = delete;

    /** Makes the context current on the calling thread with no surface.
        Cheap when it already is. Returns false when EGL refused. */
    bool makeCurrent();

    /** Makes no context current on the calling thread when ours is current here. */
    void clearCurrent();

    /** True when this context is the calling thread's current one. */
    bool isCurrentOnThisThread() const;

    /** The last EGL error as text ("EGL_BAD_ACCESS" ...), for debug logs. */
    static std::string lastErrorText();

private:
    EglContext() = default;

    void* display = nullptr;
    void* context = nullptr;
};
} // namespace quillet::platform
