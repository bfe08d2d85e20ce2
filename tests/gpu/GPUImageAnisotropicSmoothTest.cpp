/*
 * Tests the anisotropic smoothing filter both as program text and as pixels. The text tests check
 * how flow length and scale are limited, formatted and written into the shader source. The pixel
 * tests go through smoothAlong, which connects a raw input to the filter, pushes one frame and
 * reads it back. Their direction field is either built by hand with fieldPixel or computed from
 * the noisy picture itself.
 */
#include "gpu/GPUImageAnisotropicSmooth.h"

#include "OrientationTestSupport.h"

#include <limits>

using namespace quillet::test;

namespace
{
class GPUImageAnisotropicSmoothTest : public GpuTest {};

/** Runs the smoothing of pixels along field (fieldWidth x fieldHeight) and reads the result back. */
std::vector<uint8_t> smoothAlong (const std::vector<uint8_t>& pixels, int width, int height,
                                  ConstRgbaPixelSpan field, float flowLength, float scale)
{
    GPUImageRawDataInput input;
    auto* smooth = new GPUImageAnisotropicSmooth();
    smooth->setUsesProgramCache (true);
    smooth->setVerifiesCachedSource (true);
    EXPECT_TRUE (smooth->setUp (field, flowLength, scale));
    input.connectTarget (smooth);
    EXPECT_TRUE (input.uploadBytes (pixels.data(), width, height));
    input.pushFrame();
    auto result = readBack (*smooth);
    EXPECT_EQ (smooth->getTensorTexture(), 0u) << "the tensor texture lives only during the render";
    input.disconnectTarget (smooth);
    return result;
}


/** A field pixel (buffer order) storing the direction theta with full coherence. */
std::array<uint8_t, 4> fieldPixel (double theta)
{
    // The angle is doubled because a line at theta and one at theta + pi are the same direction.
    // Cosine and sine move from -1..1 to 0..255: theta 0 stores 255 and 128, and a quarter turn
    // stores 0 and 128.
    return { 255, (uint8_t) std::lround (127.5 + 127.5 * std::cos (2 * theta)),
             (uint8_t) std::lround (127.5 + 127.5 * std::sin (2 * theta)), 255 };
}
} // namespace

TEST (GPUImageAnisotropicSmoothText, LengthAndScaleAreWrittenInTheirFormatsAndLimited)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // The fraction is dropped, not rounded (7.9 gives 7), and the result stays within 1 to 512.
    // Not-a-number falls to the lower limit, so the shader text always gets a usable integer.
    const std::pair<float, const char*> lengths[] = {
        { 0.4f, "1" }, { 7.9f, "7" }, { 10.0f, "10" }, { -3.0f, "1" }, { 1.0e30f, "512" }, { infinity, "512" }, { notANumber, "1" }
    };
    // Two decimals within 0 to 1000. Infinity and not-a-number must not reach the shader as words,
    // which would not compile.
    const std::pair<float, const char*> scales[] = {
        { 0.5f, "0.50" }, { 1.5f, "1.50" }, { 1.464844f, "1.46" }, { 4.0f, "4.00" }, { -1.0f, "0.00" },
        { 1.0e30f, "1000.00" }, { infinity, "1000.00" }, { notANumber, "0.00" }
    };

    for (const auto& [value, text] : lengths)
        EXPECT_EQ (GPUImageAnisotropicSmooth::flowLengthText (value), juce::String (text)) << value;

    for (const auto& [value, text] : scales)
        EXPECT_EQ (GPUImageAnisotropicSmooth::scaleText (value), juce::String (text)) << value;
}

TEST_F (GPUImageAnisotropicSmoothTest, SetUpWritesTheNumbersIntoTheProgramText)
{
    // Only the program text matters here, so a tiny blank field is enough.
    const std::vector<uint8_t> field (2 * 2 * 4);
    GPUImageAnisotropicSmooth smooth;
    smooth.setUsesProgramCache (true);
    smooth.setVerifiesCachedSource (true);
    ASSERT_TRUE (smooth.setUp ({ field.data(), 2, 2 }, 7.9f, 0.5f));

    const juce::String& source = smooth.getFragmentSource();
    EXPECT_TRUE (source.contains ("const int flowSteps = 7;"));
    EXPECT_TRUE (source.contains ("const float stepLength = 0.50;"));
    // No placeholder may remain once the numbers are in.
    EXPECT_FALSE (source.contains ("HARD_CODED_LENGTH"));
    EXPECT_FALSE (source.contains ("DOC_SCALE"));
    EXPECT_TRUE (source.contains ("rgb2hsv")) << "the colour functions come before the body";
    EXPECT_GE (smooth.getProgram()->findUniform ("tensorImageTexture"), 0);
}

TEST_F (GPUImageAnisotropicSmoothTest, AHalfSizeFieldIsSampledOverTheWholeInput)
{
    // Vertical one-pixel stripes; the field says horizontal on its left half
    // (smoothing the stripes away) and vertical on its right half (keeping them).
    constexpr int size = 64, half = size / 2;
    const auto stripes = greyImage (size, size, [] (int x, int) { return x % 2 == 0 ? 0.0 : 255.0; });

    std::vector<uint8_t> field ((size_t) half * half * 4);

    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
        {
            // The field turns at its column 16 of 32, which is input column 32 of 64. Were it
            // sampled pixel for pixel, the change would show at column 16 instead.
            const auto pixel = fieldPixel (x < half / 2 ? 0.0 : pi * 0.5);
            std::copy (pixel.begin(), pixel.end(), field.data() + ((size_t) y * half + (size_t) x) * 4);
        }

    const auto result = smoothAlong (stripes, size, size, { field.data(), half, half }, 6.0f, 1.0f);
    ASSERT_EQ (result.size(), stripes.size());

    for (int x = 2; x < size - 2; ++x)
    {
        const int level = result[((size_t) (size / 2) * size + (size_t) x) * 4 + 1];

        // Mixing stripes of 0 and 255 gives about 128. Columns 29 to 35 are left unchecked, since
        // there the two directions meet.
        if (x < half - 3)
            EXPECT_NEAR (level, 128, 40) << "smoothed across the stripes at column " << x;
        else if (x > half + 3)
            EXPECT_NEAR (level, x % 2 == 0 ? 0 : 255, 4) << "kept along the stripes at column " << x;
    }
}

TEST_F (GPUImageAnisotropicSmoothTest, NoiseAlongAStraightEdgeIsHalvedAndTheStepKept)
{
    constexpr int size = 128, edge = 64;
    constexpr double dark = 70.0, light = 185.0, noise = 18.0;
    // A fixed seed gives the same noise on each run, so the limits below do not fail by chance.
    std::mt19937 generator (7);
    std::normal_distribution<double> gaussian (0.0, noise);
    std::vector<double> clean ((size_t) size * size);
    const auto noisy = greyImage (size, size, [&] (int x, int y)
    {
        // Records the noise-free level while producing the noisy one, so that the errors below are
        // measured against the true picture.
        clean[(size_t) y * size + (size_t) x] = x < edge ? dark : light;
        return clean[(size_t) y * size + (size_t) x] + gaussian (generator);
    });

    // The field comes from the noisy picture, so errors in the estimated direction count against
    // the result too.
    const auto fieldBytes = orientationField (noisy, size, size, 1.0f, 2);
    ASSERT_FALSE (fieldBytes.empty());
    const auto result = smoothAlong (noisy, size, size, { fieldBytes.data(), size, size }, 10.0f, 1.0f);
    ASSERT_EQ (result.size(), noisy.size());

    auto level = [] (const std::vector<uint8_t>& pixels, int x, int y) { return (double) pixels[((size_t) y * size + (size_t) x) * 4 + 1]; };
    double inputSquares = 0.0, outputSquares = 0.0, stepSum = 0.0;
    int count = 0, rows = 0;

    for (int y = 16; y < size - 16; ++y)
    {
        // Six columns on each side of the edge, where smoothing in a wrong direction would mix
        // dark and light. The outer 16 rows are skipped to keep the picture's border out.
        for (int x = edge - 6; x < edge + 6; ++x)
        {
            const double expected = clean[(size_t) y * size + (size_t) x];
            inputSquares += std::pow (level (noisy, x, y) - expected, 2.0);
            outputSquares += std::pow (level (result, x, y) - expected, 2.0);
            ++count;
        }

        // The first light column minus the last dark one; averaging over the rows evens out the
        // remaining noise.
        stepSum += level (result, edge, y) - level (result, edge - 1, y);
        ++rows;
    }

    const double inputNoise = std::sqrt (inputSquares / count), outputNoise = std::sqrt (outputSquares / count);
    // The clean step is 115 levels, so the limit of 0.9 asks for more than 103.5 of them.
    const double keptStep = stepSum / rows / (light - dark);

    EXPECT_LT (outputNoise, 0.5 * inputNoise);
    EXPECT_GT (keptStep, 0.9);
    std::printf ("[ figure ] noisy edge: noise %.2f -> %.2f levels (x%.2f), step kept %.1f %%\n", inputNoise, outputNoise,
                 outputNoise / inputNoise, keptStep * 100.0);
}
