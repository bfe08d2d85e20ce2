// The brush tip and the two stamping rules.
#include "imaging/SxImageAlphaByte.h"
#include "layers/tools/SxBrush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// Lets unique_ptr give the mask up through its release() method instead of deleting it directly.
struct MaskDeleter
{
    void operator() (SxImageAlphaByte* mask) const { mask->release(); }
};
using Mask = std::unique_ptr<SxImageAlphaByte, MaskDeleter>;

// Gives every mask byte the same start value, so any later difference comes from the stamping. The
// caller owns the result.
Mask filledMask (int width, int height, uint8_t value)
{
    Mask mask (new SxImageAlphaByte (width, height));
    std::fill (mask->data, mask->data + mask->byteCount(), value);
    return mask;
}

// Indexes the line by column, one byte per pixel, without a range check: x and y must lie inside
// the image.
uint8_t at (const SxImageAlphaByte& image, int x, int y) { return image.getLine (y)[x]; }
} // namespace

// The stamp is a square whose side equals the diameter, but at least one pixel: 0.5 and 0 both
// give 1.
TEST (SxBrush, StampSizesFollowTheDiameter)
{
    struct Case { float diameter; int side; };
    for (const auto& c : { Case { 10.0f, 10 }, Case { 400.0f, 400 }, Case { 40.0f, 40 }, Case { 0.5f, 1 }, Case { 0.0f, 1 } })
    {
        SxBrush brush (c.diameter, 1.0f, 0.5f);
        const auto& stamp = brush.getStamp();
        EXPECT_EQ (stamp.width, c.side) << c.diameter;
        EXPECT_EQ (stamp.height, c.side) << c.diameter;
    }
}

TEST (SxBrush, TipPeaksAtTheStrengthAndFallsToNothingAtTheRim)
{
    SxBrush brush (40.0f, 1.0f, 0.75f);
    const auto& stamp = brush.getStamp();
    // 0.75 * 255 = 191.25, and the fraction is dropped.
    EXPECT_EQ (at (stamp, 20, 20), 191) << "int(0.75 * 255) at the centre";
    // The radius is 20. The corner is about 28.3 from the centre at (20, 20), and the point (0,
    // 20) is exactly 20 away.
    EXPECT_EQ (at (stamp, 0, 0), 0) << "corners lie beyond the radius";
    EXPECT_EQ (at (stamp, 0, 20), 0) << "the rim (d = R) has nothing";
    EXPECT_GT (at (stamp, 10, 20), at (stamp, 5, 20)) << "values grow toward the centre";
    EXPECT_GT (at (stamp, 15, 20), at (stamp, 10, 20));
}

TEST (SxBrush, ScaledStampIsKeptUntilTheScaleChanges)
{
    SxBrush brush (40.0f, 1.0f, 1.0f);
    const auto* half = brush.getScaledStamp (0.5f);
    ASSERT_NE (half, nullptr);
    EXPECT_EQ (half->width, 20);
    // Equal pointers show that the same stamp is handed out again and not rebuilt for a repeated
    // scale.
    EXPECT_EQ (brush.getScaledStamp (0.5f), half);
    EXPECT_EQ (brush.getScaledStamp (1.0f), &brush.getStamp()) << "scale 1 is the stamp itself";
    // 40 * 0.001 = 0.04 would leave no pixels, so the side is held at 1.
    EXPECT_EQ (brush.getScaledStamp (0.001f)->width, 1) << "never below one pixel";
    // The half scale is asked for again so that the 20-pixel stamp is the latest one. Its centre
    // is (10, 10), where the value is high; positions outside the stamp read as 0.
    brush.getScaledStamp (0.5f);
    EXPECT_GT (brush.stampValueAt (10.0f, 10.0f), 200);
    EXPECT_EQ (brush.stampValueAt (-1.0f, 3.0f), 0);
    EXPECT_EQ (brush.stampValueAt (500.0f, 3.0f), 0);
}

TEST (SxBrush, RemovingAtFullOpacityTakesTheCentreToTheTopAndLeavesTheRim)
{
    SxBrush brush (40.0f, 1.0f, 1.0f);
    auto mask = filledMask (100, 100, 0);
    // The 40-pixel stamp is centred on 50 and therefore starts at 30. Mask pixel (30, 50) meets
    // stamp column 0, row 20, which lies on the rim.
    stampRemove (*mask, { 50.0f, 50.0f }, removingOpacityByte (1.0f, 1.0f), brush.getStamp());
    EXPECT_EQ (at (*mask, 50, 50), 255);
    EXPECT_EQ (at (*mask, 30, 50), 0) << "rim: stamp value 0";
    EXPECT_EQ (at (*mask, 10, 10), 0) << "outside the stamp";
}

TEST (SxBrush, RestoringAtThreeQuartersLowersTheCentreTo204)
{
    SxBrush brush (40.0f, 1.0f, 0.75f);
    auto mask = filledMask (100, 100, 255);
    // The amount is 0.2625 and the stamp's centre value is 191. Their product is about 50.1, and
    // 255 - 50.1 = 204.9 is stored as 204.
    stampRestore (*mask, { 50.0f, 50.0f }, restoringAmount (0.75f, 1.0f), brush.getStamp());
    EXPECT_EQ (at (*mask, 50, 50), 204);
    EXPECT_EQ (at (*mask, 30, 50), 255);
}

// The removing byte is opacity * pressure * 255 with the fraction dropped: 0.5 * 0.5 gives 63.75,
// hence 63. Opacities outside 0 to 1 end at 255 or 0. The restoring amount carries a further
// factor of 0.35, so 0.35 * 0.75 = 0.2625.
TEST (SxBrush, OpacityByteAndAmountFollowPressure)
{
    EXPECT_EQ (removingOpacityByte (1.0f, 1.0f), 255);
    EXPECT_EQ (removingOpacityByte (0.5f, 1.0f), 127);
    EXPECT_EQ (removingOpacityByte (0.5f, 0.5f), 63);
    EXPECT_EQ (removingOpacityByte (3.0f, 1.0f), 255);
    EXPECT_EQ (removingOpacityByte (-1.0f, 1.0f), 0);
    EXPECT_FLOAT_EQ (restoringAmount (0.75f, 1.0f), 0.2625f);
    EXPECT_FLOAT_EQ (restoringAmount (1.0f, 0.5f), 0.175f);
}

TEST (SxBrush, RestoringSnapsNearTheLimits)
{
    // A value that would end below 1 becomes 0.
    SxBrush brush (10.0f, 1.0f, 1.0f);
    auto mask = filledMask (20, 20, 30);
    // Amount 1 with a full-strength tip takes away everything at the centre, so the 30 there must
    // end at exactly 0.
    stampRestore (*mask, { 10.0f, 10.0f }, 1.0f, brush.getStamp());
    EXPECT_EQ (at (*mask, 10, 10), 0);
}

TEST (SxBrush, StampsAcrossEveryEdgeTouchOnlyTheMask)
{
    // Under AddressSanitizer any write outside the mask fails this test.
    SxBrush brush (60.0f, 1.0f, 1.0f);
    // The first eight places are the corners and edge middles of the 40 x 30 mask. The next two
    // lie outside but still overlap it with a radius of 30, and the rest miss it. The coordinates
    // of 1.0e30 do not fit an int, so the range has to be limited before any conversion.
    const float places[][2] = { { 0, 0 }, { 19, 0 }, { 39, 0 }, { 0, 14 }, { 39, 14 }, { 0, 29 }, { 19, 29 }, { 39, 29 },
                                { -25, -25 }, { 64, 54 }, { -5000, 20 }, { 20, 9000 }, { 1.0e30f, 3 }, { -1.0e30f, -1.0e30f } };
    auto mask = filledMask (40, 30, 0);
    for (const auto& p : places)
        stampRemove (*mask, { p[0], p[1] }, 255, brush.getStamp());
    EXPECT_EQ (at (*mask, 0, 0), 255);
    EXPECT_EQ (at (*mask, 39, 29), 255);

    // Works on the mask that the removing strokes left, so the corner can be seen to come back
    // from 255 to 0.
    for (const auto& p : places)
        stampRestore (*mask, { p[0], p[1] }, 1.0f, brush.getStamp());
    EXPECT_EQ (at (*mask, 0, 0), 0);
}

// The reach is half the stamp plus one pixel, 40 / 2 + 1 = 21, on each side: 100 - 21 = 79 on the
// left and 50 + 21 = 71 at the bottom.
TEST (SxBrush, StampRectangleReachesHalfTheWidthAndOnePixel)
{
    SxBrush brush (40.0f, 1.0f, 1.0f);
    const auto rect = stampRectangle ({ 100.0f, 50.0f }, brush.getStamp());
    EXPECT_FLOAT_EQ (rect.left, 79.0f);
    EXPECT_FLOAT_EQ (rect.right, 121.0f);
    EXPECT_FLOAT_EQ (rect.top, 29.0f);
    EXPECT_FLOAT_EQ (rect.bottom, 71.0f);
}
