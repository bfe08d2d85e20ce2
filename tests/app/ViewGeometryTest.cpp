// The picture view's arithmetic: the zoom ladder, snapping, the fit, the
// drawn rectangle (1-pixel pictures included) and the 45-pixel pan limits.
#include "app/ViewGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace geometry = quillet::app::viewGeometry;

// Each result is fed into the next call, so a walk checks the sequence of levels as well as single
// steps.
TEST (ViewGeometryTest, TheZoomLadderClimbsAndDescendsAndStopsAtItsEnds)
{
    struct Walk
    {
        float start;
        bool in;
        std::vector<float> steps;
    };
    // A start between levels moves to the nearest level in the chosen direction: 3 goes down to 2,
    // 0.6 up to 0.75. The repeated last values check that the ends hold at 8 and 0.125. Zooming
    // out from 20 passes 16, a level that zooming in from 8 does not reach.
    const Walk walks[] = {
        { 1.0f, true, { 2.0f, 4.0f, 8.0f, 8.0f } },
        { 1.0f, false, { 0.75f, 0.5f, 0.25f, 0.125f, 0.125f } },
        { 3.0f, false, { 2.0f } },
        { 0.1f, true, { 0.125f, 0.25f } },
        { 20.0f, false, { 16.0f, 8.0f } },
        { 0.6f, true, { 0.75f, 1.0f } },
    };
    for (const auto& walk : walks)
    {
        float zoom = walk.start;
        for (float expected : walk.steps)
        {
            zoom = walk.in ? geometry::zoomInLevel (zoom) : geometry::zoomOutLevel (zoom);
            EXPECT_FLOAT_EQ (zoom, expected) << "from " << walk.start << (walk.in ? " in" : " out");
        }
    }
}

TEST (ViewGeometryTest, SetZoomSnapsToTheSmallestLevelAtOrAboveTheRequest)
{
    // 0.3 lies above 0.25 and so becomes 0.5. Requests outside the ladder are clamped: 0.01 gives
    // 0.125 and 50 gives 8.
    const std::pair<float, float> cases[] = { { 1.0f, 1.0f },  { 0.125f, 0.125f }, { 0.3f, 0.5f }, { 1.01f, 2.0f },
                                              { 0.01f, 0.125f }, { 8.0f, 8.0f },   { 50.0f, 8.0f } };
    for (auto [requested, snapped] : cases)
        EXPECT_FLOAT_EQ (geometry::snapZoom (requested), snapped) << requested;
}

TEST (ViewGeometryTest, FitLeavesFivePercentAndCentres)
{
    // The width would allow 1000 / 3000 = 0.333 and the height 600 / 2000 = 0.3. The smaller one
    // wins, and 0.3 * 0.95 = 0.285. The picture is then 855 x 570, which centres it at (72.5, 15).
    const auto p = geometry::fit (3000, 2000, 1000, 600);
    EXPECT_FLOAT_EQ (p.zoom, 0.285f);
    EXPECT_FLOAT_EQ (p.pan.x, (1000.0f - 3000.0f * 0.285f) / 2.0f);
    EXPECT_FLOAT_EQ (p.pan.y, (600.0f - 2000.0f * 0.285f) / 2.0f);

    // Nothing to fit into, or nothing to fit: no zoom at all, never 0 applied.
    EXPECT_EQ (geometry::fit (3000, 2000, 0, 600).zoom, 0.0f);
    EXPECT_EQ (geometry::fit (0, 2000, 1000, 600).zoom, 0.0f);

    // At zoom 1 the spare space is halved: (1000 - 400) / 2 = 300 and (600 - 200) / 2 = 200.
    const auto actual = geometry::actualSize (400, 200, 1000, 600);
    EXPECT_EQ (actual.zoom, 1.0f);
    EXPECT_EQ (actual.pan, juce::Point<float> (300.0f, 200.0f));
}

TEST (ViewGeometryTest, TheDrawnRectangleHandlesOnePixelSides)
{
    struct Case
    {
        int width, height;
        float zoom;
        juce::Rectangle<float> expected;
    };
    // A side is drawn as (pixels - 1) * zoom, so 1001 pixels at 0.5 give 500 and a single pixel
    // gives 0 at any zoom. The pan is the top left corner and is not scaled.
    const Case cases[] = {
        { 1001, 501, 1.0f, { 10.0f, 20.0f, 1000.0f, 500.0f } },
        { 1001, 501, 0.5f, { 10.0f, 20.0f, 500.0f, 250.0f } },
        { 1, 1501, 1.0f, { 10.0f, 20.0f, 0.0f, 1500.0f } },
        { 1501, 1, 1.0f, { 10.0f, 20.0f, 1500.0f, 0.0f } },
        { 1, 1, 2.0f, { 10.0f, 20.0f, 0.0f, 0.0f } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (geometry::imageRectangle (c.width, c.height, c.zoom, { 10.0f, 20.0f }), c.expected)
            << c.width << " x " << c.height << " at " << c.zoom;
}

TEST (ViewGeometryTest, PanningAlwaysLeavesFortyFivePixelsInSight)
{
    // A 200 x 100 picture in a 1000 x 600 view.
    struct Case
    {
        juce::Point<float> pan, delta, expected;
    };
    // The pan is clamped to 45 - 200 = -155 up to 1000 - 45 = 955 across, and to -55 up to 555
    // down. For example, 900 + 200 = 1100 is held at 955. The first row stays inside the limits
    // and moves by the full delta.
    const Case cases[] = {
        { { 100, 100 }, { 50, -20 }, { 150, 80 } },
        { { 900, 100 }, { 200, 0 }, { 955, 100 } },   // right edge: 45 px stay in
        { { 100, 100 }, { -400, 0 }, { -155, 100 } }, // left edge: 45 - 200
        { { 100, 500 }, { 0, 500 }, { 100, 555 } },
        { { 100, 100 }, { 0, -900 }, { 100, -55 } },  // 45 - 100
    };
    for (const auto& c : cases)
        EXPECT_EQ (geometry::panBy (c.pan, c.delta, 200.0f, 100.0f, 1000, 600), c.expected)
            << c.pan.toString() << " by " << c.delta.toString();

    // The view's centre (500, 300) shows picture point (500, 300) at zoom 1. At zoom 2 that point
    // lies at (1000, 600), so the pan has to be (-500, -300) to keep it centred.
    EXPECT_EQ (geometry::panKeepingCentre ({ 0, 0 }, 1.0f, 2.0f, 1000, 600), juce::Point<float> (-500, -300));
}
