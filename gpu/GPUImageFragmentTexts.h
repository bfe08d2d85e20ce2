#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

/** Assembles the fragment texts of the orientation, stroke and colour filters
    from their embedded shader files, and formats the numbers that user
    settings write into them. */
class GPUImageFragmentTexts
{
public:
    /** The channel-order prelude followed by the embedded files, in order. */
    static juce::String withPrelude (std::initializer_list<const char*> fileNames);

    /** The colour function text (rgb2hsv, hsv2rgb, rgb2hsl, hsl2rgb and the
        constant matrix rgbToYuv) offered to the stroke and colour bodies. */
    static const juce::String& colourFunctions();

    /** value limited to lowest .. highest; a value that is not a number gives
        lowest. Lengths come from user files: an enormous or non-finite value
        must neither make a shader loop endless nor write "inf" into GLSL. */
    static double limited (double value, double lowest, double highest);
};
