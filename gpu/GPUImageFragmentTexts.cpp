/*
 * Joins embedded shader texts into one fragment source and clamps numbers before they are written
 * into such a text.
 */
#include "gpu/GPUImageFragmentTexts.h"

#include "gpu/ShaderSources.h"

#include <cmath>

juce::String GPUImageFragmentTexts::withPrelude (std::initializer_list<const char*> fileNames)
{
    juce::String text = ShaderSources::channelOrderPrelude();

    for (const char* fileName : fileNames)
        text << "\n" << ShaderSources::text (fileName);

    return text;
}

const juce::String& GPUImageFragmentTexts::colourFunctions()
{
    static const juce::String text = ShaderSources::text ("GPUImageColorFunctions.glsl");
    return text;
}

double GPUImageFragmentTexts::limited (double value, double lowest, double highest)
{
    // NaN compares false with both limits, so the clamp below would let it through; infinities do
    // end at a limit.
    if (std::isnan (value))
        return lowest;

    return juce::jlimit (lowest, highest, value);
}
