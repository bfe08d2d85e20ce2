/*
 * Generates the shader texts of a box blur and builds both passes from the same vertex and
 * fragment text. Radius and spread are written into the texts as literals, not passed as uniforms,
 * so a changed value needs another setUp to show.
 */
#include "gpu/GPUImageBoxBlur.h"

#include "gpu/ShaderSources.h"

#include <cmath>

namespace
{
/** Pairs beyond this radius would exceed the sample budget of one pass. */
constexpr double largestRadius = 12.0;

juce::String number (double value)
{
    return ShaderSources::formatFixed (value);
}
} // namespace

bool GPUImageBoxBlur::setUp (int newIterations, bool shouldWeightAlpha, float newRadius, float newSpread)
{
    // The values are stored before the texts are built, because both builders read the fields
    // rather than take parameters.
    setIterations (newIterations);
    alphaWeighted = shouldWeightAlpha;
    radius = newRadius;
    spread = newSpread;

    const juce::String vertex = buildVertexSource();
    const juce::String fragment = buildFragmentSource();
    return initTwoPass (vertex, fragment, vertex, fragment);
}

juce::String GPUImageBoxBlur::buildVertexSource() const
{
    const juce::String spreadText = number (spread);

    return "attribute vec4 position; attribute vec2 inputTextureCoordinate; uniform highp float texelWidthOffset;"
           "uniform highp float texelHeightOffset; varying highp vec2 centerTextureCoordinate;"
           " varying highp vec2 texelOffset;"
           " void main(){ gl_Position = position; highp vec2 offset = vec2(texelWidthOffset*" + spreadText
           + ", texelHeightOffset*" + spreadText
           + "); texelOffset = offset; centerTextureCoordinate = inputTextureCoordinate;}";
}

juce::String GPUImageBoxBlur::buildFragmentSource() const
{
    // A negative radius would give a divisor of 0 or below, and a non-finite
    // one no pair count at all: both count as no blur.
    const double usableRadius = std::isfinite (radius) ? juce::jlimit (0.0, largestRadius, (double) radius) : 0.0;
    // One pair covers two texels to each side, hence the half. Radius 5 gives halfRadius 2.5,
    // three pairs and an outer weight of 2.5 - 3 + 1 = 0.5; radius 4 gives two pairs with an outer
    // weight of 1. Radius 0 gives no pairs, and the outer weight is then unused.
    const double halfRadius = usableRadius * 0.5;
    const int pairCount = (int) std::ceil (halfRadius);
    const double outerWeight = halfRadius - pairCount + 1.0;

    juce::String text = ShaderSources::channelOrderPrelude();
    text << "uniform sampler2D inputImageTexture; varying highp vec2 centerTextureCoordinate;"
            "varying highp vec2 texelOffset;"
            " void main(){ highp vec4 fragmentColor = texture2D(inputImageTexture, centerTextureCoordinate) * 0.5;";

    double pairWeights = 0.0;

    for (int i = 0; i < pairCount; ++i)
    {
        // With a spread of 1, distance 1.5 lies midway between texels 1 and 2, and 3.5 between
        // texels 3 and 4. A sample of weight 1 thus gives each of its two texels 0.5, the same
        // share as the centre.
        const juce::String distance = number (2.0 * i + 1.5);
        const double weight = i < pairCount - 1 ? 1.0 : outerWeight;
        const juce::String weightText = number (weight);
        pairWeights += weight;

        text << " fragmentColor += texture2D(inputImageTexture, centerTextureCoordinate + " << distance
             << " * texelOffset) * " << weightText << ";"
             << " fragmentColor += texture2D(inputImageTexture, centerTextureCoordinate - " << distance
             << " * texelOffset) * " << weightText << ";";
    }

    // Dividing by the sum of the weights keeps a flat colour unchanged. Radius 5 has pair weights
    // 1 + 1 + 0.5 = 2.5, so the divisor is 5.5; radius 0 divides the halved centre by 0.5.
    text << " gl_FragColor = fragmentColor/" << number (0.5 + 2.0 * pairWeights) << ";}";
    return text;
}
