/*
 * Renders small images through the RGB-to-Lab filter, alone or chained with the Lab-to-RGB filter,
 * and checks the bytes read back. One helper builds the chain, pushes one frame and tears the
 * chain down again. The tests on top of it bound the loss of a full round trip and compare the Lab
 * codes of known colours with computed ones. The last test bypasses the helper and compares the
 * filter's two conversion methods with each other byte for byte. Pixels are four bytes in the
 * order alpha, red, green, blue.
 */
#include "gpu/GPUImageLabToRGBColorConversion.h"
#include "gpu/GPUImageRGBToLabColorConversion.h"

#include "GpuTestSupport.h"

using namespace quillet::test;

namespace
{
class GPUImageLabColorConversionTest : public GpuTest {};

/** Runs pixels through the given filters in a chain and reads the last one back. */
std::vector<uint8_t> convert (const std::vector<uint8_t>& pixels, int width, int height, bool backToRgb)
{
    GPUImageRawDataInput input;
    auto* toLab = new GPUImageRGBToLabColorConversion();
    toLab->prepare();
    input.connectTarget (toLab);
    GPUImageFilter* last = toLab;
    GPUImageLabToRGBColorConversion* toRgb = nullptr;

    if (backToRgb)
    {
        toRgb = new GPUImageLabToRGBColorConversion();
        toRgb->prepare();
        toLab->connectTarget (toRgb);
        last = toRgb;
    }

    // An EXPECT and not an ASSERT, because a fatal assertion can only return from a void function.
    // After a failed upload the code still runs on to the teardown below.
    EXPECT_TRUE (input.uploadBytes (pixels.data(), width, height));
    input.pushFrame();
    auto result = readBack (*last);

    // Disconnecting deletes the target but not the targets behind it, so the chain is taken apart
    // from its end. If toLab went first, toRgb would be left undeleted with nothing to disconnect
    // it from. The bytes must already have been read, since last points at one of these filters.
    if (toRgb != nullptr)
        toLab->disconnectTarget (toRgb);

    input.disconnectTarget (toLab);
    return result;
}
} // namespace

// 8-bit Lab cannot hold every sRGB colour within two levels: near the green
// primary with a dark red or blue channel no code converts back that closely
// (an exhaustive search of the codes around (5, 232, 11) misses by 3).
TEST_F (GPUImageLabColorConversionTest, RoundTripOfRandomColoursIsWithinTwoLevelsButForTheGreenCorner)
{
    constexpr int size = 64; // 4096 colours
    const auto pixels = randomPixels (size, size, 2024);
    const auto result = convert (pixels, size, size, true);
    ASSERT_EQ (result.size(), pixels.size());

    int worst = 0, alphaChanges = 0, beyondTwo = 0;
    double total = 0.0;

    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        alphaChanges += result[i] != pixels[i];
        bool beyond = false;

        for (size_t c = 1; c < 4; ++c)
        {
            const int difference = std::abs ((int) result[i + c] - (int) pixels[i + c]);
            worst = std::max (worst, difference);
            total += difference;
            // A pixel is flagged once however many of its channels miss, so beyondTwo counts
            // colours and not channels.
            beyond = beyond || difference > 2;
        }

        if (beyond)
        {
            // For (5, 232, 11) green is 232 and others is max(5, 11) = 11, so a miss there is
            // accepted. A miss on a grey or a red fails the test even while the totals stay within
            // their limits.
            const int green = pixels[i + 2], others = std::max (pixels[i + 1], pixels[i + 3]);
            EXPECT_TRUE (green > 200 && others < 100) << "only the green corner misses: " << (int) pixels[i + 1] << ","
                                                      << green << "," << (int) pixels[i + 3];
            ++beyondTwo;
        }
    }

    EXPECT_LE (worst, 3);
    EXPECT_LE (beyondTwo, 4) << "at most one colour in a thousand beyond two levels";
    EXPECT_EQ (alphaChanges, 0);
    std::printf ("[ figure ] Lab round trip of 4096 colours: worst %d levels, %d colours beyond 2, mean %.3f levels\n", worst,
                 beyondTwo, total / (pixels.size() / 4 * 3));
}

TEST_F (GPUImageLabColorConversionTest, KnownColoursGiveTheirScaledLab)
{
    // (red, green, blue) -> (L*, a*, b*), scaled as L / 100, (a + 88) / 188, (b + 110) / 206.
    struct Case { std::array<uint8_t, 3> rgb; std::array<double, 3> lab; };
    const Case cases[] = {
        { { 255, 255, 255 }, { 100.0, 0.0, 0.0 } },
        { { 0, 0, 0 }, { 0.0, 0.0, 0.0 } },
        { { 255, 0, 0 }, { 53.24, 80.09, 67.20 } },
        { { 0, 0, 255 }, { 32.30, 79.19, -107.86 } },
        { { 119, 119, 119 }, { 50.03, 0.0, 0.0 } },
    };

    for (const auto& c : cases)
    {
        // Alpha 200 differs from 255, so a filter that forced its output opaque would be noticed.
        const auto result = convert (solidPixels (2, 2, { 200, c.rgb[0], c.rgb[1], c.rgb[2] }), 2, 2, false);
        ASSERT_EQ (result.size(), 16u);
        // White gives 100 / 100 * 255 = 255, 88 / 188 * 255 = 119.4 and 110 / 206 * 255 = 136.2.
        // The offsets move the negative a and b values into the byte range: the b of blue,
        // -107.86, becomes 2.14 / 206 * 255 = 2.6.
        const double expected[] = { c.lab[0] / 100.0 * 255.0, (c.lab[1] + 88.0) / 188.0 * 255.0,
                                    (c.lab[2] + 110.0) / 206.0 * 255.0 };

        EXPECT_EQ (result[0], 200) << "alpha passes unchanged";

        for (size_t channel = 0; channel < 3; ++channel)
            EXPECT_NEAR (result[channel + 1], expected[channel], 2.0) << "channel " << channel << " of "
                                                                     << (int) c.rgb[0] << "," << (int) c.rgb[1] << "," << (int) c.rgb[2];
    }
}

// The table holds the search's codes: a look-up must give the same bytes,
// alpha included, for any colour (random ones and the cube's corners, where
// the table's cell arithmetic meets its edges).
TEST_F (GPUImageLabColorConversionTest, TableLookUpGivesTheSearchsBytes)
{
    constexpr int size = 64;
    auto pixels = randomPixels (size, size, 77);
    const uint8_t corners[][4] = { { 0, 0, 0, 0 }, { 255, 255, 255, 255 }, { 9, 255, 0, 0 }, { 80, 0, 255, 0 },
                                   { 255, 0, 0, 255 }, { 1, 15, 16, 17 }, { 254, 240, 239, 1 }, { 128, 5, 232, 11 } };

    // The fixed colours replace the first eight random pixels, so both methods see them in the
    // same picture.
    for (size_t i = 0; i < std::size (corners); ++i)
        std::copy (std::begin (corners[i]), std::end (corners[i]), pixels.begin() + (std::ptrdiff_t) (i * 4));

    auto* lookUp = new GPUImageRGBToLabColorConversion();
    lookUp->prepare();
    // Asserted after prepare, as the comparison would prove nothing if both filters ended up using
    // the same method.
    ASSERT_EQ (lookUp->usedMethod(), GPUImageRGBToLabColorConversion::Method::tableLookUp);

    auto* search = new GPUImageRGBToLabColorConversion (GPUImageRGBToLabColorConversion::Method::search);
    search->prepare();
    ASSERT_EQ (search->usedMethod(), GPUImageRGBToLabColorConversion::Method::search);

    const auto fromTable = renderThrough (lookUp, pixels, size, size);
    const auto searched = renderThrough (search, pixels, size, size);
    ASSERT_EQ (fromTable.size(), pixels.size());
    EXPECT_EQ (fromTable, searched);
}
