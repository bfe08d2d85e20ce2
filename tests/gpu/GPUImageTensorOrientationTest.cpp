/*
 * Checks the orientation chain against pictures whose edge directions are known from geometry.
 * Each synthetic image goes through tensors, blur and angle in orientationField, and the bytes
 * read back are decoded to an angle and compared with the expected direction modulo 180 degrees.
 * Rings cover many directions at once, at full size and after a reduction to half size; straight
 * edges and a flat area also check the coherence byte. A separate test reads the blur's spread
 * back from its two GL programs.
 */
#include "OrientationTestSupport.h"

using namespace quillet::test;

namespace
{
class GPUImageTensorOrientationTest : public GpuTest {};

// Must stay even, since halfSize pairs up pixels. The annulus in meanTangentError is given in
// pixels, so its outer radius of 52 has to stay below half of this size.
constexpr int ringSize = 128;

/** Mean axial error (degrees) against the ring tangent over the annulus away
    from the centre and the borders; angleAt gives the decoded angle at a pixel. */
template <typename AngleAt>
double meanTangentError (AngleAt angleAt)
{
    const double centre = ringSize * 0.5;
    double sum = 0.0;
    int count = 0;

    for (int y = 0; y < ringSize; ++y)
        for (int x = 0; x < ringSize; ++x)
        {
            // Measured from pixel centres: the image centre at 64 lies between pixels 63 and 64,
            // which get -0.5 and +0.5, so no pixel has a zero radius.
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double r = std::hypot (dx, dy);

            if (r < 14.0 || r > 52.0)
                continue;

            // A ring's tangent is its radius turned by 90 degrees. Straight to the right of the
            // centre atan2 gives about 0, so the expected direction is vertical. Which of the two
            // opposite tangents is meant does not matter to the axial difference.
            sum += axialDifferenceDegrees (angleAt (x, y), std::atan2 (dy, dx) + pi * 0.5);
            ++count;
        }

    return sum / count;
}

/** The field reduced to half size by 2 x 2 averaging (as a resize would). */
std::vector<uint8_t> halfSize (const std::vector<uint8_t>& field, int size)
{
    const int half = size / 2;
    std::vector<uint8_t> reduced ((size_t) half * half * 4);

    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 4; ++c)
            {
                // Averages the stored bytes, not decoded angles. They hold the cosine and sine of
                // the doubled angle, so directions just above 0 and just below 180 degrees average
                // to a neighbour of both instead of to 90.
                int sum = 0;

                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i)
                        sum += field[((size_t) (2 * y + j) * size + (size_t) (2 * x + i)) * 4 + (size_t) c];

                // Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7 and give 2, where plain division
                // would give 1. The largest sum, 1020, still gives 255.
                reduced[((size_t) y * half + (size_t) x) * 4 + (size_t) c] = (uint8_t) ((sum + 2) / 4);
            }

    return reduced;
}

/** Linear interpolation of a small field at the normalised position of a
    full-size pixel, as the GPU samples it; the result is a pixel of 4 bytes. */
std::array<uint8_t, 4> interpolated (const std::vector<uint8_t>& field, int fieldSize, int x, int y, int size)
{
    // Maps pixel centre to pixel centre. For x = 0, size 128 and fieldSize 64, fx is 0.25 - 0.5 =
    // -0.25, so x0 is -1 and tx 0.75. This needs floor: a plain cast would give x0 = 0 and a
    // negative weight.
    const double fx = (x + 0.5) / size * fieldSize - 0.5, fy = (y + 0.5) / size * fieldSize - 0.5;
    const int x0 = (int) std::floor (fx), y0 = (int) std::floor (fy);
    const double tx = fx - x0, ty = fy - y0;
    auto at = [&] (int px, int py, int c)
    {
        // Repeats the edge pixel for neighbours outside the field, such as the -1 above.
        px = std::clamp (px, 0, fieldSize - 1);
        py = std::clamp (py, 0, fieldSize - 1);
        return (double) field[((size_t) py * fieldSize + (size_t) px) * 4 + (size_t) c];
    };
    std::array<uint8_t, 4> pixel {};

    for (int c = 0; c < 4; ++c)
        pixel[(size_t) c] = (uint8_t) std::lround ((at (x0, y0, c) * (1 - tx) + at (x0 + 1, y0, c) * tx) * (1 - ty)
                                                   + (at (x0, y0 + 1, c) * (1 - tx) + at (x0 + 1, y0 + 1, c) * tx) * ty);
    return pixel;
}
} // namespace

TEST_F (GPUImageTensorOrientationTest, RingOrientationFollowsTheTangentAtFullAndHalfSize)
{
    struct Case { double period; float spread; int iterations; };
    const Case cases[] = { { 9.0, 0.5f, 1 }, { 16.0, 1.0f, 1 }, { 12.0, 1.0f, 2 } };

    for (const auto& c : cases)
    {
        const auto field = orientationField (ringImage (ringSize, c.period), ringSize, ringSize, c.spread, c.iterations);
        ASSERT_EQ (field.size(), (size_t) ringSize * ringSize * 4);

        const double fullError = meanTangentError ([&] (int x, int y)
        {
            return decodedAngle (&field[((size_t) y * ringSize + (size_t) x) * 4]);
        });

        const auto reduced = halfSize (field, ringSize);
        const double halfError = meanTangentError ([&] (int x, int y)
        {
            // The temporary array lives until the end of the full expression, so the pointer from
            // data() stays valid while decodedAngle reads it.
            return decodedAngle (interpolated (reduced, ringSize / 2, x, y, ringSize).data());
        });

        EXPECT_LT (fullError, 5.0) << "period " << c.period;
        EXPECT_LT (halfError, 5.0) << "period " << c.period;
        std::printf ("[ figure ] rings period %.0f spread %.2f x%d: mean tangent error %.2f deg full size, %.2f deg half size\n",
                     c.period, c.spread, c.iterations, fullError, halfError);
    }
}

TEST_F (GPUImageTensorOrientationTest, StraightEdgesGiveTheirDirectionAndFlatAreasNoCoherence)
{
    struct Case { double degrees; };
    const Case cases[] = { { 0.0 }, { 30.0 }, { 90.0 }, { 135.0 } };
    constexpr int size = 48;

    for (const auto& c : cases)
    {
        // A soft straight edge through the centre along the direction.
        const double theta = c.degrees * pi / 180.0;
        const auto image = greyImage (size, size, [&] (int x, int y)
        {
            // Signed distance from the line through the centre. For 0 degrees it reduces to y +
            // 0.5 - 24, so the level changes down the rows and the edge itself runs horizontally.
            const double across = -(x + 0.5 - size * 0.5) * std::sin (theta) + (y + 0.5 - size * 0.5) * std::cos (theta);
            // Runs from about 27.5 to 227.5, so the clamp in greyImage never flattens the profile.
            return 127.5 + 100.0 * std::tanh (across / 2.0);
        });

        const auto field = orientationField (image, size, size, 1.0f, 1);
        ASSERT_EQ (field.size(), (size_t) size * size * 4);
        // Pixel (24, 24) is half a pixel from the centre on both axes, so it sits on the steep
        // part of the edge at every tested angle.
        const uint8_t* centre = &field[((size_t) (size / 2) * size + (size_t) (size / 2)) * 4];

        EXPECT_LT (axialDifferenceDegrees (decodedAngle (centre), theta), 2.0) << c.degrees;
        EXPECT_GT (centre[3], 230) << "coherence on a clean edge, " << c.degrees;
        EXPECT_EQ (centre[0], 255);
    }

    // Only the coherence byte is checked here, because a flat area has no direction to compare
    // with.
    const auto flat = orientationField (solidPixels (16, 16, { 255, 90, 90, 90 }), 16, 16, 1.0f, 1);
    ASSERT_FALSE (flat.empty());
    EXPECT_EQ (flat[(8 * 16 + 8) * 4 + 3], 0) << "no coherence where nothing varies";
}

TEST_F (GPUImageTensorOrientationTest, BlurSpreadIsSetInBothProgramsAndIterationsAreKept)
{
    GPUImageBlurTensors blur;
    blur.prepare();
    EXPECT_FLOAT_EQ (blur.getBlurSpread(), 1.0f);

    blur.setBlurSpread (2.5f);
    blur.setIterations (3);
    EXPECT_FLOAT_EQ (blur.getBlurSpread(), 2.5f);
    EXPECT_EQ (blur.getIterations(), 3);

    for (GLProgram* program : { blur.getProgram(), blur.getSecondProgram() })
    {
        ASSERT_NE (program, nullptr);
        ASSERT_TRUE (program->isInitialized());
        GLfloat value = 0.0f;
        // Asks GL for the value held by the program object, so a spread that reached the getter
        // but not one of the programs is caught.
        glGetUniformfv (program->programName(), program->findUniform ("blurSpread"), &value);
        EXPECT_FLOAT_EQ (value, 2.5f);
    }
}
