/*
 * Checks the motion blur from its parameters to its picture. The first tests cover how a length is
 * written as text and which values an angle stores for the two passes. The last one blurs a single
 * bright pixel and measures the streak through its second moments, which give direction and length
 * without comparing single pixels. Angles are in radians for the filter and in degrees in the
 * streak cases.
 */
#include "gpu/GPUImageMotionBlur.h"

#include "GpuTestSupport.h"

#include <cmath>
#include <limits>

using namespace quillet::test;

namespace
{
class GPUImageMotionBlurTest : public GpuTest {};

constexpr double pi = 3.14159265358979323846;

float storedFloat (const GPUImageUniformStore& store, const char* name)
{
    for (const auto& [key, value] : store.floats())
        if (key == name)
            return value;

    // ADD_FAILURE does not return, so a value is still needed. NaN also fails the caller's
    // comparison, whatever number was expected.
    ADD_FAILURE() << "nothing stored under " << name;
    return std::numeric_limits<float>::quiet_NaN();
}
} // namespace

TEST (GPUImageMotionBlurText, LengthIsWrittenWithTwoDecimalsAndLimited)
{
    // Values are held between 0 and 4096, and NaN becomes 0. 7.125 is exact in binary and lies
    // midway between two texts; the expected one is 7.12, so the tie goes to the even digit.
    const std::pair<float, const char*> cases[] = {
        { 20.0f, "20.00" }, { 95.0f, "95.00" }, { 7.125f, "7.12" }, { 0.0f, "0.00" }, { -4.0f, "0.00" },
        { 1.0e30f, "4096.00" }, { std::numeric_limits<float>::infinity(), "4096.00" },
        { std::numeric_limits<float>::quiet_NaN(), "0.00" }
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (GPUImageMotionBlur::lengthText (value), juce::String (text)) << value;
}

TEST_F (GPUImageMotionBlurTest, SetAngleStoresCosineNegatedSineAndNegatedAngleForBothPasses)
{
    struct Case { float radians; float cosa; float sina; float angle; };
    const Case cases[] = { { 0.0f, 1.0f, 0.0f, 0.0f }, { (float) (pi / 2), 0.0f, -1.0f, (float) (-pi / 2) },
                           { (float) (pi / 6), 0.8660254f, -0.5f, (float) (-pi / 6) } };

    GPUImageMotionBlur blur;
    ASSERT_TRUE (blur.setUp (0, 20.0f));
    EXPECT_FLOAT_EQ (storedFloat (blur.storedUniforms(), "cosa"), 1.0f) << "setUp sets the angle 0";
    EXPECT_EQ (blur.getIterations(), 1);

    for (const auto& c : cases)
    {
        blur.setAngle (c.radians);

        for (const GPUImageUniformStore* store : { &blur.storedUniforms(), &blur.storedSecondUniforms() })
        {
            // An absolute tolerance is needed here: the cosine of the float nearest pi / 2 is
            // about -4e-8, which a comparison in float steps would not accept as 0.
            EXPECT_NEAR (storedFloat (*store, "cosa"), c.cosa, 1.0e-6f) << c.radians;
            EXPECT_NEAR (storedFloat (*store, "sina"), c.sina, 1.0e-6f) << c.radians;
            EXPECT_NEAR (storedFloat (*store, "angle"), c.angle, 1.0e-6f) << c.radians;
        }
    }
}

TEST_F (GPUImageMotionBlurTest, ABrightPixelBecomesASegmentOfTheLengthAtTheAngle)
{
    struct Case { float length; double degrees; };
    const Case cases[] = { { 20.0f, 30.0 }, { 31.0f, -60.0 }, { 12.0f, 90.0 } };
    constexpr int size = 64;

    for (const auto& c : cases)
    {
        auto pixels = solidPixels (size, size, { 255, 0, 0, 0 });
        // The bright pixel is at column 32, row 32, so its first byte is (32 * 64 + 32) * 4 =
        // 8320.
        const size_t centre = ((size_t) (size / 2) * size + (size_t) (size / 2)) * 4;
        pixels[centre + 1] = pixels[centre + 2] = pixels[centre + 3] = 255;

        GPUImageRawDataInput input;
        auto* blur = new GPUImageMotionBlur();
        blur->setUsesProgramCache (true);
        blur->setVerifiesCachedSource (true);
        ASSERT_TRUE (blur->setUp (0, c.length));
        // Must follow setUp, which sets the angle back to 0.
        blur->setAngle ((float) (c.degrees * pi / 180.0));
        input.connectTarget (blur);
        ASSERT_TRUE (input.uploadBytes (pixels.data(), size, size));
        input.pushFrame();
        const auto result = readBack (*blur);
        input.disconnectTarget (blur);
        ASSERT_EQ (result.size(), pixels.size());

        // Moments in picture coordinates (x right, y up) around the bright pixel.
        double sum = 0, sxx = 0, syy = 0, sxy = 0;
        std::vector<std::array<double, 3>> lit;

        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const double value = result[((size_t) y * size + (size_t) x) * 4 + 1];
                // Rows count downwards, so y is negated to make positive degrees turn
                // anticlockwise. The moments are taken around the bright pixel and not around the
                // streak's own mean, so a streak that is shifted sideways or lengthwise also
                // measures as longer.
                const double px = x - size / 2, py = size / 2 - y;
                sum += value;
                sxx += value * px * px;
                syy += value * py * py;
                sxy += value * px * py;

                if (value > 0)
                    lit.push_back ({ px, py, value });
            }

        ASSERT_GT (sum, 0.0);
        sxx /= sum; syy /= sum; sxy /= sum;
        // The direction of the larger spread, between -90 and 90 degrees.
        const double axis = 0.5 * std::atan2 (2 * sxy, sxx - syy);
        // The larger eigenvalue of the matrix (sxx, sxy; sxy, syy), which is the variance along
        // the axis. A length of 20 should give 400 / 24 = 16.7, and the root below turns that back
        // into 20.
        const double along = 0.5 * (sxx + syy) + std::sqrt (0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
        // Two boxes of half the length make a triangle whose variance is length^2 / 24.
        const double measuredLength = std::sqrt (24.0 * along);

        double reach = 0.0;

        for (const auto& [px, py, value] : lit)
            reach = std::max (reach, std::abs (px * std::cos (axis) + py * std::sin (axis)));

        // A streak has no head or tail, so angles 180 degrees apart are equal. A measured -89.5
        // against 90 differs by 179.5, which the next line folds to 0.5.
        double axisError = std::fmod (std::abs (axis * 180.0 / pi - c.degrees), 180.0);
        axisError = std::min (axisError, 180.0 - axisError);
        EXPECT_LT (axisError, 2.0) << c.degrees;
        EXPECT_NEAR (measuredLength, c.length, 0.1 * c.length) << c.degrees;
        // The variance alone could hide a faint tail, so the farthest lit pixel is limited too:
        // for length 20 it may lie 11.5 pixels out.
        EXPECT_LE (reach, c.length * 0.5 + 1.5) << "nothing beyond the ends, " << c.degrees;
        std::printf ("[ figure ] streak length %.0f at %.0f deg: axis %.2f deg, length %.2f, reach %.1f\n", c.length,
                     c.degrees, axis * 180.0 / pi, measuredLength, reach);
    }
}
