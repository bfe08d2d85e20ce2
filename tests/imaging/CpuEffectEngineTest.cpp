// The CPU engine's operations against the shader chains they stand in for
// (the reference look), the blur design they follow, and pictures of odd
// sizes and values from outside (run these under ASan and UBSan too).

#include "imaging/CpuBlur.h"
#include "imaging/CpuEffectEngine.h"
#include "imaging/CpuLabCodes.h"
#include "imaging/GpuEffectEngine.h"
#include "imaging/StrokePassSession.h"
#include "imaging/TiledImageOperations.h"
#include "tests/gpu/GpuTestSupport.h"
#include "tests/imaging/SyntheticPhoto.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace
{
using namespace quillet::test;

// Runs the CPU engine's picture operations next to the GPU engine's and measures how far the
// results differ, then checks the CPU side's building blocks and its behaviour on extreme input.
// The comparison cases are a table of lambdas written against the common engine interface, so one
// test body serves them all: it gives both engines equal photos, lets the lambda change them in
// place and judges the difference. The blur and colour code tests need no GPU and compare against
// values worked out in the test. The last suite feeds one odd value into every parameter and
// checks size, progress and opacity, not the look.
constexpr std::array<float, 4> luminanceWeights { 0.0f, 0.2125f, 0.7154f, 0.0721f };

struct OperationCase
{
    const char* name;
    // Has to leave its result in the image it was given, because that image is what gets compared.
    // Operations that return a new picture copy it back first.
    std::function<void (EffectEngine&, SxImageRgbaBytes&)> run;
    /** The aim: mean 1 level, 99.5 % within 8. */
    double meanAtMost = 1.0;
    // A share of 1, not a percentage: 0.995 lets 5 in 1000 differ by more than 8 levels.
    double withinEightAtLeast = 0.995;
};

// Combines the GPU test base with the parameter interface, which is why it does not use
// TestWithParam as the suite further down does.
class CpuEngineOperation : public GpuTest,
                           public ::testing::WithParamInterface<OperationCase>
{
};

TEST_P (CpuEngineOperation, LooksLikeTheShaderChain)
{
    const auto& c = GetParam();
    GpuEffectEngine gpu;
    CpuEffectEngine cpu;

    // The second size is odd in both directions and taller than wide, so mistakes with row lengths
    // or swapped axes show up.
    for (const auto& size : { std::pair { 120, 90 }, std::pair { 37, 101 } })
    {
        // Both photos are made anew for each size because the operations overwrite their input.
        auto reference = makeSyntheticPhoto (size.first, size.second);
        auto mine = makeSyntheticPhoto (size.first, size.second);
        c.run (gpu, *reference);
        c.run (cpu, *mine);
        const auto d = lookDifference (*reference, *mine);
        EXPECT_LE (d.meanAbsolute, c.meanAtMost) << size.first << " x " << size.second << ": " << d;
        EXPECT_GE (d.withinEight, c.withinEightAtLeast) << size.first << " x " << size.second << ": " << d;
    }
}

/** One stroke pass of each engine from the same smoothed image. */
void strokePassCase (EffectEngine& engine, SxImageRgbaBytes& image, const StrokePassValues& v)
{
    // The pass reads image while it writes result, so the two have to be separate pictures; the
    // result is copied back at the end for the comparison.
    SxImageRgbaBytes result (image.width, image.height);
    if (engine.kind() == EffectEngine::Kind::gpu)
        StrokePassSession (image, 0.0f, 1.0f).pass (&result, v.strokeLength, v.angle, v.detailRadius, v.detailAmount,
                                                    v.glowRadius, v.glowAmount);
    else
        CpuEffectEngine::strokePass (image, result, v);
    image.copyPixelsFrom (result);
}

double degrees (double d)
{
    // The stroke angles are passed in radians: 7.5 degrees become about 0.1309.
    return d * 3.14159265358979 / 180.0;
}

// The two numbers after some lambdas replace the default limits, mean first and share second.
// LabThereAndBack passes 0 for the last three values and has to agree almost exactly, with a mean
// of 0.01 and no sample beyond 8 levels. The names become part of the test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (Operations, CpuEngineOperation, ::testing::Values (
    OperationCase { "UnsharpShortRadius", [] (EffectEngine& e, SxImageRgbaBytes& i) { e.unsharp (&i, 2.2f, 0.6f); } },
    OperationCase { "UnsharpLongRadius", [] (EffectEngine& e, SxImageRgbaBytes& i) { e.unsharp (&i, 9.0f, 1.0f); } },
    OperationCase { "LabSharpenSharp", [] (EffectEngine& e, SxImageRgbaBytes& i) { e.labSharpen (&i, 10.3f, 0.975f, 1.25f, 1.25f); } },
    OperationCase { "LabThereAndBack", [] (EffectEngine& e, SxImageRgbaBytes& i) { e.labSharpen (&i, 10.3f, 0.0f, 0.0f, 0.0f); }, 0.01, 1.0 },
    OperationCase { "LabSharpenGlow", [] (EffectEngine& e, SxImageRgbaBytes& i) { e.labSharpen (&i, 66.0f, 2.0f, 0.5f, 0.5f); } },
    OperationCase { "SaturateContrast", [] (EffectEngine& e, SxImageRgbaBytes& i) { e.saturateContrastGamma (&i, 1.65f, 0.25f, 0.0f, luminanceWeights); } },
    OperationCase { "StrokePassShallow", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 12.0f, degrees (7.5), 1.5f, 1.3f, 7.5f, 0.19f }); } },
    OperationCase { "StrokePassSteep", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 12.0f, degrees (-67.5), 1.5f, 1.3f, 7.5f, 0.19f }); } },
    OperationCase { "StrokePassDiagonalLong", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 25.0f, degrees (52.5), 2.2f, 3.0f, 11.0f, 1.5f }); } },
    OperationCase { "StreakOnlyDiagonal", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 25.0f, degrees (52.5), 0.0f, 0.0f, 0.0f, 0.0f }); } },
    OperationCase { "StreakOnlyShallow", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 25.0f, degrees (7.5), 0.0f, 0.0f, 0.0f, 0.0f }); } },
    // Long enough for the running boxes along sheared rows.
    OperationCase { "LongStreakShallow", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 40.0f, degrees (7.5), 0.0f, 0.0f, 0.0f, 0.0f }); } },
    OperationCase { "LongStreakSteep", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 40.0f, degrees (-67.5), 0.0f, 0.0f, 0.0f, 0.0f }); } },
    OperationCase { "LongStrokePassDiagonal", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 51.0f, degrees (37.5), 5.9f, 1.3f, 29.0f, 0.19f }); } },
    OperationCase { "StrokePassUpright", [] (EffectEngine& e, SxImageRgbaBytes& i) { strokePassCase (e, i, { 6.0f, degrees (97.5), 1.5f, 0.5f, 7.5f, 0.0f }); } },
    OperationCase { "SmoothAlongTheField", [] (EffectEngine& e, SxImageRgbaBytes& i)
    {
        // Both read the same field (the shaders'), so only the smoothing differs.
        SxImageRgbaBytes field (i);
        {
            // The shader function is called directly here and not through an engine, so the test
            // takes the GPU lock itself. The inner scope gives it up before the smoothing starts.
            const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
            orientationField (&field, true, 1.0f, 7.5f);
        }
        // The returned picture belongs to the caller: its pixels are copied out first, and only
        // then is it released.
        auto* smoothed = e.smoothAlongField (i, &field, 3.25f, 1.0f);
        i.copyPixelsFrom (*smoothed);
        smoothed->release();
    } },
    // The field is stored in 8 bits between the shaders' renders, and the
    // CPU follows that storage: the directions agree almost everywhere.
    OperationCase { "FieldLikeTheShaders", [] (EffectEngine& e, SxImageRgbaBytes& i) { e.orientationField (&i, true, 1.0f, 7.5f); }, 0.1, 0.999 },
    OperationCase { "WideFieldLikeTheShaders", [] (EffectEngine& e, SxImageRgbaBytes& i) { e.orientationField (&i, true, 1.0f, 30.0f); }, 0.1, 0.999 },
    // A field of another size than the picture (as previews have it) is
    // read stretched to the picture, as the shader's tiles read it.
    OperationCase { "SmoothAlongAFieldOfAnotherSize", [] (EffectEngine& e, SxImageRgbaBytes& i)
    {
        // The field starts as a copy of the picture and is overwritten in place, so the picture
        // itself is still untouched when the smoothing reads it.
        SxImageRgbaBytes field (i);
        {
            const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
            orientationField (&field, false, 1.0f, 7.5f);
        }
        auto* smoothed = e.smoothAlongField (i, &field, 3.25f, 1.47f);
        i.copyPixelsFrom (*smoothed);
        smoothed->release();
    }, 0.1, 0.999 },
    OperationCase { "FieldThenSmoothing", [] (EffectEngine& e, SxImageRgbaBytes& i)
    {
        // Here each engine smooths along its own field, so differences in the field and in the
        // smoothing add up; the wider default limits apply.
        SxImageRgbaBytes field (i);
        e.orientationField (&field, true, 1.0f, 7.5f);
        auto* smoothed = e.smoothAlongField (i, &field, 5.0f, 1.0f);
        i.copyPixelsFrom (*smoothed);
        smoothed->release();
    } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (CpuBlurPlan, FollowsTheShadersBoxDesign)
{
    // Radius 3: one fractional box (0.2 at the centre, 0.4 at +-1.5 texels),
    // rendered twice.
    const auto weights = CpuBlurPlan::gaussianDesignWeights (3.0f);
    // A box of 5 texels applied twice reaches over 5 + 5 - 1 = 9.
    ASSERT_EQ (weights.size(), 9u);
    EXPECT_NEAR (std::accumulate (weights.begin(), weights.end(), 0.0), 1.0, 1e-9);
    const std::vector<double> once { 0.2, 0.2, 0.2, 0.2, 0.2 };   // 0.4 split over texels 1 and 2 each side
    for (size_t i = 0; i < weights.size(); ++i)
    {
        // Convolves the box with itself. The outermost weight has one product, 0.2 * 0.2 = 0.04,
        // and the middle one has five, which makes 0.2.
        double expected = 0.0;
        for (size_t a = 0; a < once.size(); ++a)
            if (i >= a && i - a < once.size())
                expected += once[a] * once[i - a];
        EXPECT_NEAR (weights[i], expected, 1e-9) << i;
    }

    // Long radii become running boxes: radius 24 (C = 12) is the generated
    // box with six sample pairs, a box of 25 texels exactly, rendered twice.
    const auto plan = CpuBlurPlan::forGaussianDesign (24.0f, 6);
    // Two boxes stand for the two renders, and the empty list of taps shows that the plan uses
    // running boxes instead of single weights.
    ASSERT_EQ (plan.boxes.size(), 2u);
    EXPECT_TRUE (plan.taps.empty());
    // Both parts together reach 12 texels to each side of the centre, so the box is 2 * 12 + 1 =
    // 25 wide. An end weight of 1 means that its last texels count in full.
    EXPECT_EQ (plan.boxes[0].halfWidth + plan.boxes[0].endSpan, 12);
    EXPECT_FLOAT_EQ (plan.boxes[0].endWeight, 1.0f);
    EXPECT_EQ (CpuBlurPlan::forGaussianDesign (176.0f, 6).boxes.size(), 7u) << "4 wide 8-sample renders, 3 of 12 samples";
    EXPECT_TRUE (CpuBlurPlan::forGaussianDesign (2.2f, 6).boxes.empty()) << "short blurs keep the exact weights";

    // The values run from a box narrower than three full texels to a very wide one, with 2.0 as a
    // case that whole texels meet exactly.
    for (const double variance : { 0.1, 2.0, 2.5, 30.0, 1234.5 })
    {
        const auto box = CpuBlurPlan::boxWithVariance (variance);
        const int r = box.halfWidth;
        const double f = box.endWeight;
        // Sums the squared distances: r full texels on each side give r(r + 1)(2r + 1) / 3, and
        // one more texel on each side at distance r + 1 counts with weight f. For r = 2 and f =
        // 0.1923 that is 10 + 3.46 = 13.46; divided by the total weight 5.385 it gives a variance
        // of 2.5.
        const double moment = (double) r * (r + 1) * (2 * r + 1) / 3.0 + 2.0 * f * (r + 1) * (r + 1);
        EXPECT_NEAR (moment / (2 * r + 1 + 2 * f), variance, 1e-3 * variance) << variance;
    }
}

TEST (CpuLabCodes, ConvertThereAndBackAsTheShadersSearchPromises)
{
    size_t beyondTwo = 0, count = 0;
    // Steps of 5 reach both 0 and 255 and give 52 values per channel, 140608 colours in all.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5)
            {
                // Alpha comes first in these four bytes, followed by red, green and blue.
                const uint8_t colour[4] = { 255, (uint8_t) r, (uint8_t) g, (uint8_t) b };
                uint8_t code[4], back[4];
                CpuLabCodes::toLab (colour, code, 1);
                CpuLabCodes::toRgb (code, back, 1);
                // The kept tables hold what a fresh computation gives.
                ASSERT_EQ (CpuLabCodes::searchCode (r, g, b) & 0xffffffu, (uint32_t) (code[1] << 16 | code[2] << 8 | code[3]));
                ASSERT_EQ (CpuLabCodes::rgbOfCode (code[1], code[2], code[3]) & 0xffffffu, (uint32_t) (back[1] << 16 | back[2] << 8 | back[3]));
                // A colour counts by its worst channel, so one channel that is 3 off is enough.
                const int miss = std::max ({ std::abs (back[1] - r), std::abs (back[2] - g), std::abs (back[3] - b) });
                beyondTwo += miss > 2 ? 1 : 0;
                EXPECT_EQ (back[0], 255) << "alpha passes";
                ++count;
            }
    // 8-bit codes: all but about one colour in a thousand come back within
    // two levels (nearest codes alone miss one colour in ten by more).
    EXPECT_LE ((double) beyondTwo, 0.002 * (double) count) << beyondTwo << " of " << count;

    // White has to reach the top of the first code, here with an alpha of 0 to show that
    // transparency does not darken it.
    const uint8_t white[4] = { 0, 255, 255, 255 };
    uint8_t code[4];
    CpuLabCodes::toLab (white, code, 1);
    EXPECT_EQ (code[1], 255);
}

struct OddCase
{
    const char* name;
    int width;
    int height;
    // Also goes into the saturation weights, and it replaces the stroke angles when it is not
    // finite.
    float value;   // every length and amount
};

class CpuEngineOddInput : public ::testing::TestWithParam<OddCase>
{
};

TEST_P (CpuEngineOddInput, RendersEveryOperationWithoutHarm)
{
    const auto& c = GetParam();
    CpuEffectEngine engine;
    auto image = makeSyntheticPhoto (c.width, c.height);
    const float v = c.value;

    // The operations run one after another on the same picture, so later ones also have to cope
    // with what the odd value made of it.
    engine.labSharpen (image.get(), v, v, v, v);
    engine.unsharp (image.get(), v, v);
    engine.saturateContrastGamma (image.get(), v, v, v, { v, v, v, v });

    SxImageRgbaBytes field (*image);
    engine.orientationField (&field, false, v, v);
    auto* smoothed = engine.smoothAlongField (*image, &field, v, v);
    ASSERT_NE (smoothed, nullptr);
    EXPECT_EQ (smoothed->width, c.width);

    StrokeSet set { v, v, {} };
    // The angles are -67.5, 7.5 and 97.5 degrees, so steep, shallow and nearly upright strokes are
    // all drawn. A huge but finite value leaves them as they are; NaN and infinity take their
    // place.
    for (const double angle : { -1.1780972, 0.1308997, 1.7016960 })
        set.passes.push_back ({ v, std::isfinite (v) ? angle : (double) v, v, v, v, v });
    SxImageRgbaBytes merged (c.width, c.height);
    int reported = 0;
    // The callback keeps the last progress count, which has to end at 3, one for each pass. The
    // smoothed picture is read during this call, so it may be released only afterwards.
    engine.drawStrokes (merged, *smoothed, set, nullptr, [&reported] (int done, int) { reported = done; });
    smoothed->release();

    EXPECT_EQ (reported, 3);
    EXPECT_EQ (merged.width, c.width);
    EXPECT_EQ (merged.height, c.height);
    // The first byte is the alpha of the top left pixel.
    EXPECT_EQ (merged.data[0], 255) << "opaque strokes";
}

// The values cover a single pixel, a picture far taller than wide, a stroke of 25 * 2.9 = 72.5 on
// a height of only 40, and floats that cannot be turned into a pixel count without being limited
// first.
INSTANTIATE_TEST_SUITE_P (Odd, CpuEngineOddInput, ::testing::Values (
    OddCase { "OnePixel", 1, 1, 2.0f },
    OddCase { "ThreeByTenThousand", 3, 10001, 5.0f },
    OddCase { "ThreeByTenThousandLongStreak", 3, 10001, 40.0f },
    OddCase { "LargestStrokeLength", 300, 40, 25.0f * 2.9f },
    OddCase { "NotANumber", 40, 30, std::numeric_limits<float>::quiet_NaN() },
    OddCase { "Infinite", 40, 30, std::numeric_limits<float>::infinity() },
    OddCase { "Huge", 20, 30, 1.0e30f }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
