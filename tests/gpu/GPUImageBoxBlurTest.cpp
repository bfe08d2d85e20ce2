/*
 * Checks the shader text that a box blur generates from its radius and spread, and how its
 * programs are replaced in the shared program cache. The text tests only set a value and compare
 * the built source, character for character, with strings put together by the helpers below. The
 * cache test sets up two blurs under one name and looks at which programs the cache then holds.
 */
#include "gpu/GPUImageBoxBlur.h"
#include "gpu/ProgramCache.h"

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
class GPUImageBoxBlurTest : public GpuTest {};

// Two samples mirrored about the centre share one weight. The spacing has to match the generator
// exactly, because the whole source is compared as one string.
juce::String pairText (const char* distance, const char* weight)
{
    return juce::String (" fragmentColor += texture2D(inputImageTexture, centerTextureCoordinate + ") + distance
           + " * texelOffset) * " + weight + "; fragmentColor += texture2D(inputImageTexture, centerTextureCoordinate - "
           + distance + " * texelOffset) * " + weight + ";";
}

// The centre counts 0.5, so the divisor must be 0.5 plus twice the sum of the pair weights for the
// brightness to stay the same.
juce::String fragmentText (const juce::String& pairs, const char* divisor)
{
    return ShaderSources::channelOrderPrelude()
           + "uniform sampler2D inputImageTexture; varying highp vec2 centerTextureCoordinate;varying highp vec2 texelOffset;"
             " void main(){ highp vec4 fragmentColor = texture2D(inputImageTexture, centerTextureCoordinate) * 0.5;"
           + pairs + " gl_FragColor = fragmentColor/" + divisor + ";}";
}
} // namespace

TEST_F (GPUImageBoxBlurTest, VertexTextCarriesTheSpreadInBothDirections)
{
    struct Case
    {
        float spread;
        const char* number;
    };

    // These spreads are exact in binary, so the six decimals do not depend on rounding.
    for (const auto& c : { Case { 1.0f, "1.000000" }, Case { 2.5f, "2.500000" }, Case { 0.125f, "0.125000" } })
    {
        GPUImageBoxBlur blur;
        blur.setSpread (c.spread);
        EXPECT_EQ (blur.buildVertexSource(),
                   juce::String ("attribute vec4 position; attribute vec2 inputTextureCoordinate; uniform highp float texelWidthOffset;"
                                 "uniform highp float texelHeightOffset; varying highp vec2 centerTextureCoordinate;"
                                 " varying highp vec2 texelOffset; void main(){ gl_Position = position;"
                                 " highp vec2 offset = vec2(texelWidthOffset*")
                       + c.number + ", texelHeightOffset*" + c.number
                       + "); texelOffset = offset; centerTextureCoordinate = inputTextureCoordinate;}");
    }
}

TEST_F (GPUImageBoxBlurTest, FragmentTextWeightsTheOuterPairByTheRemainingFraction)
{
    struct Case
    {
        float radius;
        juce::String expected;
    };

    // Each pair stands for two units of radius and the outermost takes what remains. Radius 5
    // gives 5 / 2 = 2.5: two pairs of weight 1 and a third of 0.5, with the divisor 0.5 + 2 * 2.5
    // = 5.5. Radius 1.6 gives a single pair of 0.8 and the divisor 2.1.
    const std::vector<Case> cases {
        { 1.6f, fragmentText (pairText ("1.500000", "0.800000"), "2.100000") },
        { 2.0f, fragmentText (pairText ("1.500000", "1.000000"), "2.500000") },
        { 5.0f, fragmentText (pairText ("1.500000", "1.000000") + pairText ("3.500000", "1.000000")
                                  + pairText ("5.500000", "0.500000"), "5.500000") },
        // Radii beyond 12 are limited to six whole pairs.
        { 40.0f, fragmentText (pairText ("1.500000", "1.000000") + pairText ("3.500000", "1.000000")
                                   + pairText ("5.500000", "1.000000") + pairText ("7.500000", "1.000000")
                                   + pairText ("9.500000", "1.000000") + pairText ("11.500000", "1.000000"),
                               "12.500000") },
        // No radius, a negative one or one that is not a number: the centre alone.
        { 0.0f, fragmentText ({}, "0.500000") },
        { -0.5f, fragmentText ({}, "0.500000") },
        { std::nanf (""), fragmentText ({}, "0.500000") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("radius " + std::to_string (c.radius));
        GPUImageBoxBlur blur;
        blur.setRadius (c.radius);
        EXPECT_EQ (blur.buildFragmentSource(), c.expected);
    }
}

TEST_F (GPUImageBoxBlurTest, NamedBlurReplacesACachedProgramOfAnotherRadius)
{
    // Both blurs share this name, which is the cache key, so a lookup by name alone would hand the
    // second blur the program for radius 5.
    const juce::String name = "boxBlurTestGPUImageBoxBlur";

    GPUImageBoxBlur first;
    first.setProgramName (name);
    first.setUsesProgramCache (true);
    first.setVerifiesCachedSource (true);
    ASSERT_TRUE (first.setUp (2, false, 5.0f, 1.0f));

    GPUImageBoxBlur second;
    second.setProgramName (name);
    second.setUsesProgramCache (true);
    second.setVerifiesCachedSource (true);
    // Radius 9 needs five pairs where radius 5 needs three, so the two sources differ and the
    // cached entry must be replaced.
    ASSERT_TRUE (second.setUp (2, false, 9.0f, 1.0f));

    const auto cached = ProgramCache::instance().findProgram (name);
    ASSERT_TRUE (cached.has_value());
    EXPECT_EQ (cached->fragmentSource, second.buildFragmentSource());
    EXPECT_EQ (cached->program.get(), second.getProgram());
    // The first blur is still alive here, so differing pointers prove two separate programs and
    // not a reused address.
    EXPECT_NE (first.getProgram(), second.getProgram());

    // The second pass has its own cache entry, whose key is the name with a prefix, and it must be
    // replaced along with the first.
    const auto cachedSecondPass = ProgramCache::instance().findProgram ("secondProgram" + name);
    ASSERT_TRUE (cachedSecondPass.has_value());
    EXPECT_EQ (cachedSecondPass->program.get(), second.getSecondProgram());
}
