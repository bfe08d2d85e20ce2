/*
 * Checks the filter that adjusts saturation, contrast and gamma in one go, first through the
 * uniform values its setters store and then through its picture. The picture test repeats the
 * calculation in double precision on random pixels and compares the results byte by byte. The grey
 * weights used there must equal those the helper hands to the filter.
 */
#include "gpu/GPUImageSaturateContrastGamma.h"

#include "GpuTestSupport.h"

#include <cmath>

using namespace quillet::test;

namespace
{
class GPUImageSaturateContrastGammaTest : public GpuTest {};

float storedFloat (const GPUImageUniformStore& store, const char* name)
{
    for (const auto& [key, value] : store.floats())
        if (key == name)
            return value;

    ADD_FAILURE() << "nothing stored under " << name;
    // None of the expected values is -1, so a missing name also fails the comparison in the
    // caller.
    return -1.0f;
}

std::vector<uint8_t> adjust (const std::vector<uint8_t>& pixels, int width, int height, float saturation,
                             float contrast, float gamma)
{
    auto* filter = new GPUImageSaturateContrastGamma();
    filter->setUsesProgramCache (true);
    filter->prepare();
    // The first value is not part of the matrix; the three that follow are the weights of red,
    // green and blue.
    filter->setConversionMatrix (0.0f, 0.2125f, 0.7154f, 0.0721f);
    filter->setSaturation (saturation);
    filter->setContrast (contrast);
    filter->setGamma (gamma);
    return renderThrough (filter, pixels, width, height);
}
} // namespace

TEST_F (GPUImageSaturateContrastGammaTest, SettersStoreTheirUniformValues)
{
    struct Case { void (GPUImageSaturateContrastGamma::*setter) (float); float value; const char* name; float stored; };
    // Contrast and gamma are given as a distance from neutral and stored with 1 added, so 0 means
    // no change and -0.25 is stored as 0.75. Saturation is stored as given, and its neutral value
    // is 1.
    const Case cases[] = {
        { &GPUImageSaturateContrastGamma::setContrast, 0.0f, "contrastAmount", 1.0f },
        { &GPUImageSaturateContrastGamma::setContrast, 0.5f, "contrastAmount", 1.5f },
        { &GPUImageSaturateContrastGamma::setGamma, 0.0f, "gammaAmount", 1.0f },
        { &GPUImageSaturateContrastGamma::setGamma, -0.25f, "gammaAmount", 0.75f },
        { &GPUImageSaturateContrastGamma::setSaturation, 1.2f, "saturateAmount", 1.2f },
        { &GPUImageSaturateContrastGamma::setSaturation, 0.0f, "saturateAmount", 0.0f },
    };

    GPUImageSaturateContrastGamma filter;
    filter.prepare();

    for (const auto& c : cases)
    {
        (filter.*c.setter) (c.value);
        EXPECT_FLOAT_EQ (storedFloat (filter.storedUniforms(), c.name), c.stored) << c.name << " " << c.value;
    }
}

TEST_F (GPUImageSaturateContrastGammaTest, ConversionMatrixTakesTheLastThreeValues)
{
    GPUImageSaturateContrastGamma filter;
    filter.prepare();
    EXPECT_EQ (filter.getConversionMatrix(), (GPUImageSaturateContrastGamma::Matrix { 0.2125f, 0.7154f, 0.0721f }));

    // The leading 0.9 must vanish. If the first three values were taken instead, the result would
    // begin with 0.9.
    filter.setConversionMatrix (0.9f, 0.3f, 0.59f, 0.11f);
    EXPECT_EQ (filter.getConversionMatrix(), (GPUImageSaturateContrastGamma::Matrix { 0.3f, 0.59f, 0.11f }));

    filter.setConversionMatrix (0.0f, 0.2125f, 0.7154f, 0.0721f);
    EXPECT_EQ (filter.getConversionMatrix(), (GPUImageSaturateContrastGamma::Matrix { 0.2125f, 0.7154f, 0.0721f }));
}

TEST_F (GPUImageSaturateContrastGammaTest, AdjustsAsSpecifiedPerPixel)
{
    constexpr int size = 16;
    const auto pixels = randomPixels (size, size, 99);

    struct Case { float saturation, contrast, gamma; const char* what; };
    const Case cases[] = { { 1.0f, 0.0f, 0.0f, "unchanged" }, { 0.0f, 0.0f, 0.0f, "weighted grey" },
                           { 1.0f, 1.0f, 0.0f, "contrast doubled" }, { 1.0f, 0.0f, 1.0f, "gamma 2" },
                           { 1.5f, -0.5f, 0.0f, "more colour, less contrast" } };

    for (const auto& c : cases)
    {
        const auto result = adjust (pixels, size, size, c.saturation, c.contrast, c.gamma);
        ASSERT_EQ (result.size(), pixels.size());

        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            const double rgb[] = { pixels[i + 1] / 255.0, pixels[i + 2] / 255.0, pixels[i + 3] / 255.0 };
            const double grey = 0.2125 * rgb[0] + 0.7154 * rgb[1] + 0.0721 * rgb[2];
            // Alpha is expected to come through unchanged.
            std::array<int, 4> expected { pixels[i], 0, 0, 0 };

            for (size_t k = 0; k < 3; ++k)
            {
                // Saturation moves a channel away from the pixel's grey or towards it: 0 leaves
                // the grey alone, 1 changes nothing.
                double v = grey + (rgb[k] - grey) * c.saturation;
                // Not limited to 0..1 before this step. Pure red at saturation 1.5 reaches 1.394,
                // and contrast -0.5 brings it back to 0.947, or 241. Limiting it first would give
                // 0.75, or 191.
                v = (v - 0.5) * (c.contrast + 1.0) + 0.5;
                // The limit has to come before the power, because a negative base with a
                // fractional exponent gives NaN. With gamma 1 the exponent is 1 / 2, so 0.25
                // becomes 0.5.
                v = std::pow (std::clamp (v, 0.0, 1.0), 1.0 / (c.gamma + 1.0));
                expected[k + 1] = (int) std::lround (v * 255.0);
            }

            // Ends the test at the first wrong pixel, which avoids a failure message for each of
            // the 256 pixels.
            ASSERT_TRUE (closeBytes (result, i, expected)) << c.what << " at pixel " << i / 4;
        }
    }
}
