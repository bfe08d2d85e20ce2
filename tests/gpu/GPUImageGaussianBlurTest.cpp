/*
 * Checks a blur group that builds one or two box filters depending on its radius. The first half
 * of the helpers inspects the filters of a group: their kind, settings, shader text and links. The
 * second half computes the same blur on the CPU, and the pixel tests compare it with the rendered
 * result within two levels. Both parts take their expected filters and passes from tables written
 * out by hand, so the rule that picks a filter has to be kept in step here.
 */
#include "gpu/GPUImageBox12BlurFilter.h"
#include "gpu/GPUImageBox8BlurFilter.h"
#include "gpu/GPUImageBoxBlur.h"
#include "gpu/GPUImageFractionalBoxBlurFilter.h"
#include "gpu/GPUImageGaussianBlur.h"
#include "gpu/ProgramCache.h"

#include "GpuTestSupport.h"

#include <cmath>

using namespace quillet::test;

namespace
{
class GPUImageGaussianBlurTest : public GpuTest {};

enum class Kind { fractional, generated, box8, box12 };

/** One filter the group should build: for the fractional blur `size` is
    blurSize, for the generated one its radius, for the 8-sample one its
    spread; pairs, outer weight and divisor describe the generated text. */
struct ExpectedFilter
{
    Kind kind;
    float size;
    int iterations;
    int pairs = 0;
    const char* outerWeight = "";
    const char* divisor = "";
};

struct ConstructionCase
{
    float radius;
    // In the order of the chain: the first filter takes the group's input, the last one gives its
    // output.
    std::vector<ExpectedFilter> filters;
};

int occurrences (const juce::String& text, const juce::String& part)
{
    int count = 0;

    // indexOf returns -1 when nothing more is found; starting one character further on keeps a
    // match from being counted twice.
    for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
        ++count;

    return count;
}

// Returns void so that ASSERT_NE can leave it when the cast yields null, before the pointer is
// used.
void expectFilter (GPUImageOutput* filter, const ExpectedFilter& expected)
{
    switch (expected.kind)
    {
        case Kind::fractional:
        {
            auto* blur = dynamic_cast<GPUImageFractionalBoxBlurFilter*> (filter);
            ASSERT_NE (blur, nullptr);
            EXPECT_FLOAT_EQ (blur->getBlurSize(), expected.size);
            EXPECT_EQ (blur->getIterations(), expected.iterations);
            EXPECT_TRUE (ProgramCache::instance().findProgram ("GPUImageFractionalBoxBlurFilter").has_value());
            break;
        }
        case Kind::generated:
        {
            auto* blur = dynamic_cast<GPUImageBoxBlur*> (filter);
            ASSERT_NE (blur, nullptr);
            EXPECT_FLOAT_EQ (blur->getRadius(), expected.size);
            EXPECT_EQ (blur->getIterations(), expected.iterations);

            const juce::String text = blur->buildFragmentSource();
            // One centre sample and two for each pair: four pairs make nine.
            EXPECT_EQ (occurrences (text, "texture2D("), 1 + 2 * expected.pairs) << text;
            // The outermost pair sits at 2 * pairs - 0.5 texels, such as 1.5 for one pair and 7.5
            // for four.
            const juce::String outer = ShaderSources::formatFixed (2.0 * expected.pairs - 0.5);
            // The closing semicolon ties the match to the complete number and not just its first
            // digits.
            const juce::String weight = juce::String (" * texelOffset) * ") + expected.outerWeight + ";";
            EXPECT_TRUE (text.contains ("centerTextureCoordinate + " + outer + weight)) << text;
            EXPECT_TRUE (text.contains ("centerTextureCoordinate - " + outer + weight)) << text;
            EXPECT_TRUE (text.endsWith (juce::String (" gl_FragColor = fragmentColor/") + expected.divisor + ";}")) << text;
            break;
        }
        case Kind::box8:
        {
            auto* blur = dynamic_cast<GPUImageBox8BlurFilter*> (filter);
            ASSERT_NE (blur, nullptr);
            // The spread is the result of float arithmetic, such as 88 / 10 * 0.7 = 6.16, so a
            // small tolerance is needed.
            EXPECT_NEAR (blur->getBlurSpread(), expected.size, 1e-5);
            EXPECT_EQ (blur->getIterations(), expected.iterations);
            EXPECT_TRUE (ProgramCache::instance().findProgram ("GPUImageBox8BlurFilter").has_value());
            break;
        }
        case Kind::box12:
        {
            auto* blur = dynamic_cast<GPUImageBox12BlurFilter*> (filter);
            ASSERT_NE (blur, nullptr);
            EXPECT_EQ (blur->getIterations(), expected.iterations);
            EXPECT_TRUE (ProgramCache::instance().findProgram ("GPUImageBox12BlurFilter").has_value());
            break;
        }
    }
}

void expectConstruction (const GPUImageGaussianBlur& group, const std::vector<ExpectedFilter>& expected)
{
    const auto& filters = group.getFilters();
    // Has to stop here on a mismatch, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ (filters.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE ("filter " + std::to_string (i));
        expectFilter (filters[i], expected[i]);
    }

    // front and back need at least one filter, so the expected list must not be empty.
    ASSERT_EQ (group.getInitialFilters().size(), 1u);
    EXPECT_EQ (group.getInitialFilters().front(), filters.front());
    EXPECT_EQ (group.getTerminalFilter(), filters.back());

    // With two filters the first must feed the second. The second gets its frames from there, and
    // the group names it as the filter to skip.
    if (filters.size() == 2)
    {
        ASSERT_EQ (filters[0]->getTargets().size(), 1u);
        EXPECT_EQ (filters[0]->getTargets().front().input, filters[1]);
        EXPECT_EQ (group.getFilterToSkip(), filters[1]);
    }
}

// ---------------------------------------------------------------------------
// CPU reference: the same sample positions and weights, with the linear
// filtering and clamped edges of the GPU textures and 8-bit storage after
// every pass.

struct Tap
{
    // Signed: negative distances lie left of or above the pixel.
    double distance; // in texels
    double weight;
};

struct ReferencePass
{
    std::vector<Tap> taps;
    // Usually the sum of the weights, so that an even area keeps its level.
    double divisor;
    // Each iteration means a vertical and a horizontal pass.
    int iterations;
};

ReferencePass fractionalPass (float blurSize, int iterations)
{
    // The weights add up to 1.0, so the divisor is 1. With a blurSize of 0 all three samples fall
    // on the pixel itself and the picture stays as it is.
    return { { { 0.0, 0.2 }, { -blurSize, 0.4 }, { (double) blurSize, 0.4 } }, 1.0, iterations };
}

ReferencePass halfTexelBoxPass (int samplesPerSide, float spread, int iterations)
{
    // The centre gives 0.5 and each pair 2.0 to the divisor: 8.5 for four samples per side, 12.5
    // for six.
    ReferencePass pass { { { 0.0, 0.5 } }, 0.5 + 2.0 * samplesPerSide, iterations };

    for (int i = 0; i < samplesPerSide; ++i)
    {
        // At spread 1 a distance of 1.5 lies midway between texels 1 and 2, so one linear sample
        // of weight 1 gives each of them 0.5, the same as the centre. Four samples per side thus
        // make an even box of 17 texels.
        pass.taps.push_back ({ (2 * i + 1.5) * spread, 1.0 });
        pass.taps.push_back ({ -(2 * i + 1.5) * spread, 1.0 });
    }

    return pass;
}

/** The generated blur of one pair (weight 0.8) or whole pairs, as in the table. */
ReferencePass generatedPass (int pairs, double outerWeight, int iterations)
{
    ReferencePass pass = halfTexelBoxPass (pairs, 1.0f, iterations);

    // The taps are added pair by pair, so the last two are the outermost pair; at least one pair
    // is needed.
    pass.taps[pass.taps.size() - 1].weight = outerWeight;
    pass.taps[pass.taps.size() - 2].weight = outerWeight;
    // Four pairs with an outer weight of 0.75 give 0.5 + 2 * 3.75 = 8.0, the divisor in the
    // generated text.
    pass.divisor = 0.5 + 2.0 * (pairs - 1 + outerWeight);
    return pass;
}

/** One pass over every pixel along one axis (vertical when step is the row length). */
std::vector<uint8_t> referenceAxisPass (const std::vector<uint8_t>& image, int width, int height,
                                        const ReferencePass& pass, bool vertical)
{
    // A separate buffer, because neighbouring pixels must still read the values from before this
    // pass.
    std::vector<uint8_t> result (image.size());
    const int length = vertical ? height : width;

    auto texel = [&] (int x, int y, int along, int channel)
    {
        // Only the coordinate along the pass can leave the picture; clamping it repeats the edge
        // texel.
        along = juce::jlimit (0, length - 1, along);
        const int px = vertical ? x : along;
        const int py = vertical ? along : y;
        return (double) image[((size_t) py * (size_t) width + (size_t) px) * 4 + (size_t) channel];
    };

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 4; ++channel)
            {
                const int position = vertical ? y : x;
                double sum = 0.0;

                for (const auto& tap : pass.taps)
                {
                    // The half texel of the sample position and that of the texel centres cancel
                    // out. Position 3 with distance 1.5 gives u = 4.5, an equal mix of texels 4
                    // and 5.
                    const double u = position + tap.distance; // texel centres lie at i + 0.5
                    // floor and not a cast, which would round towards zero: -1.5 has to give -2,
                    // with t = 0.5.
                    const double below = std::floor (u);
                    const double t = u - below;
                    sum += tap.weight * ((1.0 - t) * texel (x, y, (int) below, channel)
                                         + t * texel (x, y, (int) below + 1, channel));
                }

                // Rounding to whole levels after every pass copies the 8-bit textures between the
                // passes; keeping fractions would let the two results drift apart.
                const double value = juce::jlimit (0.0, 255.0, std::round (sum / pass.divisor));
                result[((size_t) y * (size_t) width + (size_t) x) * 4 + (size_t) channel] = (uint8_t) value;
            }

    return result;
}

std::vector<uint8_t> referenceBlur (std::vector<uint8_t> image, int width, int height,
                                    const std::vector<ReferencePass>& passes)
{
    for (const auto& pass : passes)
        for (int i = 0; i < std::max (1, pass.iterations); ++i)
        {
            // Vertical before horizontal, and all iterations of one filter before the next one
            // starts. The rounding in between makes this order matter.
            image = referenceAxisPass (image, width, height, pass, true);
            image = referenceAxisPass (image, width, height, pass, false);
        }

    return image;
}

int largestDifference (const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // 256 is more than two bytes can differ, so a missing or wrongly sized result exceeds each
    // upper limit used below.
    if (a.size() != b.size())
        return 256;

    int largest = 0;

    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::abs ((int) a[i] - (int) b[i]));

    return largest;
}
} // namespace

TEST_F (GPUImageGaussianBlurTest, ChoosesTheBoxFiltersByHalfTheRadius)
{
    // The filters follow from half the radius. 15 gives 7.5: four pairs, the outer one weighted
    // 0.75. 175 gives 87.5 and a first spread of 87.5 / 10 = 8.75. 176 gives 88, where the spread
    // becomes 88 / 10 * 0.7 = 6.16 and the two requested iterations turn into 4 and 3.
    const std::vector<ConstructionCase> cases {
        { 0.0f, { { Kind::fractional, 0.0f, 2 } } },
        { 3.0f, { { Kind::fractional, 1.5f, 2 } } },
        { 3.2f, { { Kind::generated, 1.6f, 2, 1, "0.800000", "2.100000" } } },
        { 15.0f, { { Kind::generated, 7.5f, 2, 4, "0.750000", "8.000000" } } },
        { 24.0f, { { Kind::generated, 12.0f, 2, 6, "1.000000", "12.500000" } } },
        { 175.0f, { { Kind::box8, 8.75f, 2 }, { Kind::box8, 1.0f, 2 } } },
        { 176.0f, { { Kind::box8, 6.16f, 4 }, { Kind::box12, 1.0f, 3 } } },
        // Not a number would otherwise fall through to the widest blur with a
        // spread that is not a number.
        { std::nanf (""), { { Kind::fractional, 0.0f, 2 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("radius " + std::to_string (c.radius));
        GPUImageGaussianBlur group;
        group.setUp (2, false, c.radius);
        expectConstruction (group, c.filters);
    }
}

TEST_F (GPUImageGaussianBlurTest, SettingUpAgainKeepsOnlyTheSecondFilters)
{
    constexpr int width = 20, height = 14;
    const auto pixels = randomPixels (width, height, 7);

    auto* group = new GPUImageGaussianBlur();
    // Radius 176 builds two filters and 3.2 only one, so anything left over from the first set-up
    // shows in the count and in the links.
    group->setUp (2, false, 176.0f);
    group->setUp (2, false, 3.2f);
    expectConstruction (*group, { { Kind::generated, 1.6f, 2, 1, "0.800000", "2.100000" } });

    const auto expected = referenceBlur (pixels, width, height, { generatedPass (1, 0.8, 2) });
    // Two levels allow for the limited precision of GPU filtering, which the CPU reference does in
    // double.
    EXPECT_LE (largestDifference (renderThrough (group, pixels, width, height), expected), 2);
}

TEST_F (GPUImageGaussianBlurTest, EachBlurKindMatchesItsSamplesOnTheCpu)
{
    struct PixelCase
    {
        float radius;
        std::vector<ReferencePass> passes;
    };

    // The passes repeat the choice by half the radius: 60 gives 30 and a spread of 30 / 10 = 3,
    // 200 gives 100 and a spread of 7.
    const std::vector<PixelCase> cases {
        { 0.0f, { fractionalPass (0.0f, 2) } },
        { 2.0f, { fractionalPass (1.0f, 2) } },
        { 2.6f, { fractionalPass (1.3f, 2) } },
        { 3.2f, { generatedPass (1, 0.8, 2) } },
        { 15.0f, { generatedPass (4, 0.75, 2) } },
        { 24.0f, { generatedPass (6, 1.0, 2) } },
        { 60.0f, { halfTexelBoxPass (4, 3.0f, 2), halfTexelBoxPass (4, 1.0f, 2) } },
        { 200.0f, { halfTexelBoxPass (4, 100.0f / 10.0f * 0.7f, 4), halfTexelBoxPass (6, 1.0f, 3) } },
    };

    // Deliberately small and not square. At spread 7 the outermost sample lies 7.5 * 7 = 52.5
    // texels away, far outside the picture, so the clamped edges are tested too.
    constexpr int width = 24, height = 18;
    const auto pixels = randomPixels (width, height, 11);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("radius " + std::to_string (c.radius));
        auto* group = new GPUImageGaussianBlur();
        group->setUp (2, false, c.radius);

        const auto result = renderThrough (group, pixels, width, height);
        const auto expected = referenceBlur (pixels, width, height, c.passes);
        EXPECT_LE (largestDifference (result, expected), 2);

        // With radius 0 all samples fall on the pixel itself, so the picture must come back
        // unchanged but for rounding.
        if (c.radius == 0.0f)
            EXPECT_LE (largestDifference (result, pixels), 1);
        else
            EXPECT_GT (largestDifference (result, pixels), 2); // the blur did something
    }
}

TEST_F (GPUImageGaussianBlurTest, IterationsBelowOneRenderOnce)
{
    constexpr int width = 16, height = 12;
    const auto pixels = randomPixels (width, height, 3);

    // 0 and -3 must give the same picture as 1, neither an empty result nor the unblurred input.
    for (const int iterations : { 0, -3, 1 })
    {
        SCOPED_TRACE ("iterations " + std::to_string (iterations));
        auto* group = new GPUImageGaussianBlur();
        group->setUp (iterations, false, 15.0f);

        // Half of 15 is 7.5, hence four pairs with an outer weight of 0.75, here with a single
        // iteration.
        const auto expected = referenceBlur (pixels, width, height, { generatedPass (4, 0.75, 1) });
        EXPECT_LE (largestDifference (renderThrough (group, pixels, width, height), expected), 2);
    }
}
