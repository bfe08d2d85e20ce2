/*
 * Builds a two-pass directional blur whose length is fixed in the shader text while its angle
 * stays a uniform. setUp writes the length and builds both programs from the same sources;
 * setAngle and sizeChanged then give both passes equal values, so both sample along the same line.
 * A new length needs another setUp, a new angle does not.
 */
#include "gpu/GPUImageMotionBlur.h"

#include "gpu/GPUImageFragmentTexts.h"
#include "gpu/ShaderSources.h"

#include <cmath>

juce::String GPUImageMotionBlur::lengthText (float length)
{
    // A length of 5000 is written as 4096.00 and a negative one as 0.00.
    return ShaderSources::formatFixed (GPUImageFragmentTexts::limited (length, 0.0, maxLength), 2);
}

bool GPUImageMotionBlur::setUp (int newVariant, float length)
{
    variant = newVariant;

    const juce::String body = ShaderSources::text ("GPUImageMotionBlur.frag").replace ("HARD_CODED_LENGTH", lengthText (length));
    const juce::String fragment =
        ShaderSources::channelOrderPrelude() + "\n" + GPUImageFragmentTexts::colourFunctions() + "\n" + body;

    const bool usable = initTwoPass (defaultVertexShader(), fragment, defaultVertexShader(), fragment);
    setAngle (0.0f);
    setIterations (1);
    return usable;
}

void GPUImageMotionBlur::setAngle (float radians)
{
    angle = radians;

    const float cosa = std::cos (radians);
    const float sina = -std::sin (radians);

    storeFloat ("cosa", cosa);
    storeFloat ("sina", sina);
    storeFloat ("angle", -radians);
    storeSecondFloat ("cosa", cosa);
    storeSecondFloat ("sina", sina);
    storeSecondFloat ("angle", -radians);
}

void GPUImageMotionBlur::sizeChanged (GPUImageSize size)
{
    // A zero width or height would make the reciprocals below infinite.
    if (size.isEmpty())
        return;

    setTexelOffsets (program.get(), texelWidthOffsetUniform, texelHeightOffsetUniform, 1.0f / size.width,
                     1.0f / size.height);
    setTexelOffsets (secondProgram.get(), secondTexelWidthOffsetUniform, secondTexelHeightOffsetUniform,
                     1.0f / size.width, 1.0f / size.height);
}
