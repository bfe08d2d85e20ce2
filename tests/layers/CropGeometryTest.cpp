/*
 * Checks the crop arithmetic: laying a photo out in a panel, converting between panel coordinates
 * and fractions of the photo, and turning a press and a drag into a changed crop. No window is
 * opened; numbers go into the crop functions and the results are compared. Rectangles on the panel
 * are inclusive, so a span of 400 pixels runs from 0 to 399. Fractions run from 0 to 1 over the
 * laid-out photo and are turned into source pixels last. A drag also carries the last pointer
 * position from call to call.
 */
#include "layers/CropGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace crop = quillet::crop;

namespace
{
// The sides are checked with EXPECT, so one call reports every side that is off. Callers widen the
// tolerance where rounding builds up over a round trip.
void expectRect (const InclusiveRect& r, float l, float t, float rr, float b, float tolerance = 1.0e-4f)
{
    EXPECT_NEAR (r.left, l, tolerance);
    EXPECT_NEAR (r.top, t, tolerance);
    EXPECT_NEAR (r.right, rr, tolerance);
    EXPECT_NEAR (r.bottom, b, tolerance);
}

bool isFinite (const InclusiveRect& r)
{
    return std::isfinite (r.left) && std::isfinite (r.top) && std::isfinite (r.right) && std::isfinite (r.bottom);
}
} // namespace

TEST (CropGeometry, ThePhotoIsFittedInsideAMarginAndCentred)
{
    // 300 x 200 in a 400 x 400 panel: scale 4/3, box 399 x 265, which the
    // integer fit of 299 x 199 fills, less the margins 10 and 10 / 1.5.
    const auto image = crop::layoutImageRect (400, 400, 300, 200);
    // 399 less a margin of 10 on both sides is 379.
    EXPECT_EQ (image.right - image.left, 379.0f);
    // 265 - 13.33 is 251.67, which is rounded down to 251.
    EXPECT_EQ (image.bottom - image.top, std::floor (265.0f - 20.0f / 1.5f));
    // 199.5 is the middle of the inclusive range 0 to 399; whole-pixel edges may shift it by half
    // a pixel.
    EXPECT_NEAR ((image.left + image.right) / 2.0f, 199.5f, 0.5f);
    EXPECT_NEAR ((image.top + image.bottom) / 2.0f, 199.5f, 0.5f);
}

TEST (CropGeometry, TinyAndOnePixelPhotosLayOutWithoutDividingByZero)
{
    struct Case
    {
        int componentW, componentH, photoW, photoH;
    };
    // A one-pixel side has an inclusive extent of zero, which would be the divisor when
    // normalising. The 12 pixel panel is too small for two margins of 10, yet the sides must not
    // cross.
    for (const auto c : { Case { 400, 400, 1, 300 }, Case { 400, 400, 300, 1 }, Case { 400, 400, 1, 1 },
                          Case { 400, 400, 16, 16 }, Case { 12, 12, 300, 200 } })
    {
        const auto image = crop::layoutImageRect (c.componentW, c.componentH, c.photoW, c.photoH);
        // Stops the test here, since comparisons with NaN below would only add noise.
        ASSERT_TRUE (isFinite (image)) << c.photoW << " x " << c.photoH;
        EXPECT_LE (image.left, image.right);
        EXPECT_LE (image.top, image.bottom);

        // The whole photo maps to (0, 0, 1, 1) and back, also along a side
        // with no extent.
        const auto whole = crop::toNormalised (image, image);
        expectRect (whole, 0.0f, 0.0f, 1.0f, 1.0f);
        const auto back = crop::fromNormalised (whole, image);
        expectRect (back, image.left, image.top, image.right, image.bottom, 1.0e-3f);
    }
}

TEST (CropGeometry, NormalisedRectanglesMapBothWays)
{
    const InclusiveRect image { 10.0f, 20.0f, 210.0f, 120.0f };
    const InclusiveRect n { 0.25f, 0.1f, 0.75f, 0.9f };
    // The photo is 200 wide and 100 high, so left is 10 + 0.25 * 200 = 60 and top is 20 + 0.1 *
    // 100 = 30.
    const auto r = crop::fromNormalised (n, image);
    expectRect (r, 60.0f, 30.0f, 160.0f, 110.0f);
    expectRect (crop::toNormalised (r, image), 0.25f, 0.1f, 0.75f, 0.9f);
}

TEST (CropGeometry, SquareIsCentredAndEightyPercentOfTheShorterSide)
{
    for (const auto size : { juce::Point<int> (300, 200), { 3000, 2000 }, { 200, 300 } })
    {
        const auto image = crop::layoutImageRect (500, 500, size.x, size.y);
        const auto pixels = crop::sourcePixels (size.x, size.y, crop::squareNormalised (image));
        const int side = (int) std::lround (0.8 * std::min (size.x, size.y));
        // The square is laid out on the panel, where one pixel stands for about six of the 3000
        // wide photo, so the allowance grows with the side: 2 pixels for a side of 160, 17 for
        // 1600.
        EXPECT_NEAR (pixels.getWidth(), side, 1 + side / 100) << size.x << " x " << size.y;
        EXPECT_NEAR (pixels.getHeight(), side, 1 + side / 100);
        EXPECT_NEAR (pixels.getCentreX(), size.x / 2, 2 + side / 100);
        EXPECT_NEAR (pixels.getCentreY(), size.y / 2, 2 + side / 100);
    }
}

TEST (CropGeometry, APressTakesACornerWithinReachThenTheInside)
{
    const InclusiveRect r { 100.0f, 100.0f, 300.0f, 250.0f };
    struct Case
    {
        juce::Point<float> p;
        crop::DragMode expected;
    };
    // The corner is tried before the inside: (110, 110) lies in the rectangle but takes the
    // corner. (300, 80) is 20 away and still within reach. A press on the left edge at (100, 175)
    // counts as inside, while (200, 260), just below the bottom edge, is far from both corners and
    // takes nothing.
    for (const auto c : { Case { { 110.0f, 110.0f }, crop::dragTopLeft }, Case { { 300.0f, 80.0f }, crop::dragTopRight },
                          Case { { 85.0f, 262.0f }, crop::dragBottomLeft }, Case { { 314.0f, 264.0f }, crop::dragBottomRight },
                          Case { { 200.0f, 200.0f }, crop::dragMove }, Case { { 100.0f, 175.0f }, crop::dragMove },
                          Case { { 50.0f, 50.0f }, crop::dragNone }, Case { { 200.0f, 260.0f }, crop::dragNone } })
        EXPECT_EQ (crop::dragModeAt (r, c.p), c.expected) << c.p.x << ", " << c.p.y;
}

TEST (CropGeometry, ACornerDraggedPastTheOppositeOneStopsTwentyPixelsShort)
{
    const InclusiveRect image { 0.0f, 0.0f, 400.0f, 300.0f };
    const InclusiveRect r { 100.0f, 100.0f, 300.0f, 250.0f };
    // Corner drags follow the pointer's absolute position, so one variable can serve these
    // unrelated drags.
    juce::Point<float> last;

    // The pointer is left of and above the fixed corner (100, 100), so both extents fall back to
    // the minimum: 100 + 20 = 120.
    auto moved = crop::dragTo (r, image, crop::dragBottomRight, crop::customMode, { 20.0f, 30.0f }, last);
    expectRect (moved, 100.0f, 100.0f, 120.0f, 120.0f);
    moved = crop::dragTo (r, image, crop::dragTopLeft, crop::customMode, { 390.0f, 290.0f }, last);
    expectRect (moved, 280.0f, 230.0f, 300.0f, 250.0f);

    // Beyond the photo the corner stops at its edge.
    moved = crop::dragTo (r, image, crop::dragTopRight, crop::customMode, { 900.0f, -50.0f }, last);
    expectRect (moved, 100.0f, 0.0f, 400.0f, 250.0f);
    EXPECT_EQ (last, juce::Point<float> (400.0f, 0.0f));
}

TEST (CropGeometry, InSquareTheSmallerExtentSetsBoth)
{
    const InclusiveRect image { 0.0f, 0.0f, 400.0f, 300.0f };
    const InclusiveRect r { 100.0f, 100.0f, 200.0f, 200.0f };
    juce::Point<float> last;
    // The pointer asks for 250 by 160; the smaller, 160, is used for both, giving 260 as right and
    // bottom.
    const auto moved = crop::dragTo (r, image, crop::dragBottomRight, crop::squareMode, { 350.0f, 260.0f }, last);
    expectRect (moved, 100.0f, 100.0f, 260.0f, 260.0f);
    EXPECT_EQ (crop::constrainSize (crop::customMode, 5.0f, 9.0f), juce::Point<float> (5.0f, 9.0f));
    EXPECT_EQ (crop::constrainSize (crop::squareMode, 5.0f, 9.0f), juce::Point<float> (5.0f, 5.0f));
}

TEST (CropGeometry, AMoveAgainstAnEdgeStopsThereWithoutResizing)
{
    const InclusiveRect image { 10.0f, 10.0f, 410.0f, 310.0f };
    const InclusiveRect r { 100.0f, 100.0f, 200.0f, 150.0f };
    juce::Point<float> last (150.0f, 125.0f);
    // The pointer is clamped to x = 10, a step of -140 that would put left at -40. It stops at 10,
    // and right follows to 110 to keep the width of 100.
    const auto moved = crop::dragTo (r, image, crop::dragMove, crop::customMode, { -500.0f, 125.0f }, last);
    expectRect (moved, 10.0f, 100.0f, 110.0f, 150.0f);

    // The pointer is taken inside the photo first, so coming back moves
    // the rectangle by what the clamped pointer moved.
    EXPECT_EQ (last, juce::Point<float> (10.0f, 125.0f));
    const auto back = crop::dragTo (moved, image, crop::dragMove, crop::customMode, { 60.0f, 135.0f }, last);
    expectRect (back, 60.0f, 110.0f, 160.0f, 160.0f);
}

TEST (CropGeometry, ApplyTakesThePixelsOfTheFractionsAtLeastOneAndInside)
{
    struct Case
    {
        int w, h;
        InclusiveRect n;
        juce::Rectangle<int> expected;
    };
    const float nan = std::nanf ("");
    // Where the fractions enclose less than a pixel, lie on the far edge, run backwards or are
    // NaN, the result is still one pixel inside the photo. With 16 pixels, 1.0 would start at 16
    // and is pulled back to 15.
    for (const auto& c : { Case { 100, 80, { 0.25f, 0.25f, 0.75f, 0.75f }, { 25, 20, 50, 40 } },
                           Case { 1000, 800, { 0.25f, 0.25f, 0.75f, 0.75f }, { 250, 200, 500, 400 } },
                           Case { 100, 80, { -0.5f, -1.0f, 1.5f, 2.0f }, { 0, 0, 100, 80 } },
                           Case { 16, 16, { 0.5f, 0.5f, 0.51f, 0.52f }, { 8, 8, 1, 1 } },
                           Case { 16, 16, { 1.0f, 1.0f, 1.0f, 1.0f }, { 15, 15, 1, 1 } },
                           Case { 1, 300, { 0.0f, 0.1f, 1.0f, 0.6f }, { 0, 30, 1, 150 } },
                           Case { 100, 80, { nan, nan, nan, nan }, { 0, 0, 1, 1 } },
                           Case { 100, 80, { 0.7f, 0.5f, 0.2f, 0.1f }, { 70, 40, 1, 1 } } })
        EXPECT_EQ (crop::sourcePixels (c.w, c.h, c.n), c.expected) << c.w << " x " << c.h << " " << c.n.left;
}
