#pragma once

#include <juce_core/juce_core.h>

/** Developer diagnostics of the GPU pipeline. GPU failures stay silent for the
    user; with the environment variable QUILLET_GL_DEBUG set to 1, shader
    compile and link logs, framebuffer status and context problems are written
    to stderr. */
class GLDebugLog
{
public:
    /** True when QUILLET_GL_DEBUG is "1" (read once per process). */
    static bool isEnabled();

    /** Writes one line to stderr when enabled; otherwise nothing. */
    static void write (const juce::String& text);
};
