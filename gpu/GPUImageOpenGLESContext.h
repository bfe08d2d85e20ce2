#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/** The one off-screen OpenGL context that all GPU filters of the process share.

    The holder is created on first use (acquire or release) and lives until
    the process ends. A context can be current on only one thread at a time,
    so the threads that render (the preview render thread, the full-size
    thread) take turns:

        const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
        GPUImageOpenGLESContext::acquireContext();   // current on this thread
        ... build, run and read filter chains ...
        GPUImageOpenGLESContext::releaseContext();   // not current once the count is back to 0

    Every GPU operation runs while gpuLock() is held. The use count documents
    nesting: each acquire adds one, each release takes one away, and when it
    drops to 0 or below the context is made not current on the releasing
    thread, so that another thread can make it current next.

    At start-up the application calls acquireContext() and releaseContext()
    once, so that the context exists from then on.

    When no context can be created (no EGL, no driver), acquire leaves the
    holder empty and tries again next time; GPU work then does nothing. */
class GPUImageOpenGLESContext
{
public:
    /** Creates the holder (and the context) when needed, adds one to the use
        count and makes the context current on the calling thread. Returns
        false when there is no context or it could not be made current here
        (for example while another thread still holds it). */
    static bool acquireContext();

    /** Creates the holder when needed and subtracts one from the use count;
        at 0 or below the context is made not current on this thread. */
    static void releaseContext();

    /** Sets the use count back to 0 and makes the context not current on this
        thread; the line-art effect calls it after each render. */
    static void resetUseCount();

    /** GL_MAX_TEXTURE_SIZE of the context (acquire, read, release, under the
        GPU lock); 0 when no context can be made. */
    static int maxTextureSize();

    /** Makes the context current on the calling thread without counting a
        use (what each filter does before GL work). Returns false when there
        is no context or it is current on another thread. */
    static bool makeCurrent();

    /** The current use count. */
    static int useCount();

    /** True when the shared context exists and is current on the calling thread. */
    static bool isCurrentOnThisThread();

    /** GL_RENDERER and GL_VERSION of the context ("llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Compatibility Profile) Mesa 22.3.6"),
        empty when there is no context. */
    static juce::String rendererDescription();

    /** The process-wide GPU lock, held for the whole of every GPU operation. */
    static std::recursive_mutex& gpuLock();

private:
    GPUImageOpenGLESContext() = delete;
};
