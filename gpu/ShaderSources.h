#pragma once

#include <juce_core/juce_core.h>

/** The shader texts of the GPU filters and the helpers that assemble them.

    Every filter shader is kept as a readable file next to its filter
    (GPUImageFilter.frag, ...); the build embeds the files scrambled, and
    text() turns them back into GLSL once per process.

    Channel order: image bytes reach the GPU as they lie (alpha, red, green,
    blue), so a texel's (r, g, b, a) hold (alpha, red, green, blue). Every
    filter fragment shader starts with channelOrderPrelude() and reads each
    texel through swizzleIn (giving red, green, blue, alpha) and writes its
    result through swizzleOut. */
class ShaderSources
{
public:
    /** The GLSL text of an embedded shader file, by file name ("GPUImageFilter.frag").
        Empty when there is no such file. */
    static juce::String text (const juce::String& fileName);

    /** channelOrderPrelude() followed by the embedded file's text. */
    static juce::String fragmentWithPrelude (const juce::String& fileName);

    /** The two channel-order helper functions swizzleOut and swizzleIn. */
    static const juce::String& channelOrderPrelude();

    /** A number as printf "%.Nf" would write it in the "C" locale (always a
        decimal point, never a grouping mark), whatever the process locale.
        Use this for every number written into a shader text. */
    static juce::String formatFixed (double value, int decimals = 6);
};
