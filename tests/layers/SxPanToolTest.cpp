// The pan tool's gestures on plain pointer data: the 8-pixel start, presses
// on the view's edge, the double click, pinches and their limits.
#include "layers/tools/SxPanTool.h"
#include "tests/layers/ToolTestSupport.h"

#include <gtest/gtest.h>

using namespace quillet::test;

namespace
{
class PanGestures : public ::testing::Test
{
protected:
    // View and picture have the same size, with zoom 1 and no pan at the start, so the expected
    // numbers below can be worked out directly from the pointer positions.
    PanGestures() { tool.setView (&view); }

    juce::ScopedJuceInitialiser_GUI gui;
    FakeToolView view { 1000, 600, 1000, 600 };
    SxPanTool tool { "panTool", plainFace(), plainFace(), plainFace() };
};
} // namespace

TEST_F (PanGestures, EightPixelsDoNothingTheNinthMovesByNineThenFullSteps)
{
    const juce::Point<float> press { 100, 100 };
    tool.pointerDown (Pointers::one (press, press));
    // The distance is measured from the press, not from the previous event. Eight steps of one
    // pixel reach the limit exactly, and the limit itself must not yet pan.
    for (int dx = 1; dx <= 8; ++dx)
        tool.pointerDrag (Pointers::one (press + juce::Point<float> ((float) dx, 0), press));
    EXPECT_TRUE (view.pans.empty());

    tool.pointerDrag (Pointers::one ({ 109, 100 }, press));
    ASSERT_EQ (view.pans.size(), 1u);
    // The first pan carries the whole 9 pixels since the press, not just the last one, so the
    // picture catches up with the pointer.
    EXPECT_EQ (view.pans[0], juce::Point<float> (9, 0));

    tool.pointerDrag (Pointers::one ({ 110, 101 }, press));
    ASSERT_EQ (view.pans.size(), 2u);
    EXPECT_EQ (view.pans[1], juce::Point<float> (1, 1)) << "once panning, every step moves";

    // The release clears the gesture state, including the remembered position, so that the next
    // press starts afresh.
    tool.pointerUp (Pointers::released ({ 110, 101 }, press));
    EXPECT_FALSE (tool.isPanning());
    EXPECT_EQ (tool.getLastX(), 0);
}

TEST_F (PanGestures, APressOnTheViewsEdgeStartsNoGesture)
{
    // One press has x = 0 and the other y = 0, so either coordinate alone is enough to reject it.
    // The drag of 40 pixels is far beyond the 8-pixel start and would pan if the press had
    // counted.
    for (const auto press : { juce::Point<float> (0, 50), juce::Point<float> (50, 0) })
    {
        tool.pointerDown (Pointers::one (press, press));
        tool.pointerDrag (Pointers::one (press + juce::Point<float> (40, 40), press));
        tool.pointerUp (Pointers::released (press + juce::Point<float> (40, 40), press));
    }
    EXPECT_TRUE (view.pans.empty());
}

TEST_F (PanGestures, DoubleClickFitsOrZoomsAroundThePoint)
{
    // View and picture of one size: the 0.85-fit is 0.85.
    ASSERT_FLOAT_EQ (SxPanTool::doubleClickFit (1000, 600, 1000, 600), 0.85f);
    // A zoom near the fit zooms in, anything further away returns to the fit. Here 0.8 and 0.9 lie
    // 0.05 from 0.85 and count as near, while 0.96 lies 0.11 away and does not.
    struct Case { float zoom; bool fits; };
    for (const auto& c : { Case { 0.85f, false }, Case { 0.9f, false }, Case { 0.8f, false }, Case { 0.96f, true },
                           Case { 0.7f, true }, Case { 1.7f, true }, Case { 0.125f, true } })
    {
        // The zoom and the records are reset for each case because the fake view keeps its zoom on
        // fit and zoomAtPoint requests, and its counters would add up.
        view.zoom = c.zoom;
        view.fits = 0;
        view.zoomAtRequests.clear();
        tool.pointerDown (Pointers::one ({ 300, 200 }, { 300, 200 }));
        // Only the release carries the click count of 2; the press before it says 1. The double
        // click is therefore recognised on release.
        tool.pointerUp (Pointers::released ({ 300, 200 }, { 300, 200 }, 2));
        if (c.fits)
        {
            EXPECT_EQ (view.fits, 1) << c.zoom;
            EXPECT_TRUE (view.zoomAtRequests.empty()) << c.zoom;
        }
        else
        {
            EXPECT_EQ (view.fits, 0) << c.zoom;
            ASSERT_EQ (view.zoomAtRequests.size(), 1u) << c.zoom;
            EXPECT_FLOAT_EQ (view.zoomAtRequests[0].second, 1.7f) << "twice the fit";
            EXPECT_EQ (view.zoomAtRequests[0].first, juce::Point<float> (300, 200)) << "at the clicked point";
        }
        EXPECT_TRUE (view.lastZoomAnimated);
    }
}

TEST_F (PanGestures, PinchZoomsByTheDistanceRatioWithinItsLimits)
{
    const SxToolPointer a { { 400, 300 }, { 400, 300 } }, b { { 500, 300 }, { 500, 300 } };
    tool.pointerDown (Pointers::two (a, b, 1));
    EXPECT_FLOAT_EQ (tool.getPinchDistance(), 100.0f);
    // The remembered x is the midpoint of the two pointers, (400 + 500) / 2.
    EXPECT_EQ (tool.getLastX(), 450);

    struct Step { float secondX; float zoom; };
    // 1 × 150/100; then 1.5 × 1000/150 = 10 stops at 3; then 3 × 1/1000 stops at 0.125.
    for (const auto& s : { Step { 550, 1.5f }, Step { 1400, 3.0f }, Step { 401, 0.125f } })
    {
        // The second pointer moves, but the event belongs to the first. Each ratio uses the
        // distance of the previous step, and the fake view stores the limited zoom, so the steps
        // build on one another and their order matters.
        tool.pointerDrag (Pointers::two (a, { { s.secondX, 300 }, b.pressPosition }, 0));
        ASSERT_FALSE (view.zoomRequests.empty());
        EXPECT_FLOAT_EQ (view.zoomRequests.back(), s.zoom) << s.secondX;
        EXPECT_FALSE (view.lastZoomAnimated);
    }
    EXPECT_EQ (view.zoomRequests.size(), 3u);

    // Only the first pointer's events drive the pinch.
    tool.pointerDrag (Pointers::two (a, { { 900, 300 }, b.pressPosition }, 1));
    EXPECT_EQ (view.zoomRequests.size(), 3u);
}

TEST_F (PanGestures, PointersOnOneSpotPanWithoutZooming)
{
    const SxToolPointer a { { 400, 300 }, { 400, 300 } }, b { { 400, 300 }, { 400, 300 } };
    tool.pointerDown (Pointers::two (a, b, 1));
    EXPECT_EQ (tool.getPinchDistance(), 0.0f);

    // The midpoint goes from 400 to 430, hence the pan of 30. The distance of 20 is remembered
    // even though no zoom was asked for.
    tool.pointerDrag (Pointers::two ({ { 420, 300 }, a.pressPosition }, { { 440, 300 }, b.pressPosition }, 0));
    EXPECT_TRUE (view.zoomRequests.empty()) << "no ratio from a zero distance";
    ASSERT_EQ (view.pans.size(), 1u);
    EXPECT_EQ (view.pans[0], juce::Point<float> (30, 0)) << "the midpoint still moves the picture";
    EXPECT_TRUE (std::isfinite (view.zoom));

    // From there the next step has a distance to compare with.
    tool.pointerDrag (Pointers::two ({ { 420, 300 }, a.pressPosition }, { { 460, 300 }, b.pressPosition }, 0));
    ASSERT_EQ (view.zoomRequests.size(), 1u);
    // The distance grows from 20 to 40, which doubles the zoom of 1.
    EXPECT_FLOAT_EQ (view.zoomRequests[0], 2.0f);
}

TEST_F (PanGestures, EndingAPinchBelowTheFitFitsAgain)
{
    const SxToolPointer a { { 400, 300 }, { 400, 300 } }, b { { 500, 300 }, { 500, 300 } };
    view.zoom = 0.5f; // below the 0.85-fit
    tool.pointerDown (Pointers::two (a, b, 1));
    // The second pointer lifts while the first stays down, and that already ends the pinch. Zoom
    // 0.5 is below the fit of 0.85, so a fit is requested.
    tool.pointerUp (Pointers::released (b.position, b.pressPosition, 1, { a }));
    EXPECT_EQ (view.fits, 1);

    // Set by hand because the fake's fit only counts and leaves the zoom at 0.5.
    view.zoom = 2.0f;
    tool.pointerDown (Pointers::two (a, b, 1));
    tool.pointerUp (Pointers::released (b.position, b.pressPosition, 1, { a }));
    EXPECT_EQ (view.fits, 1) << "larger than the fit: it stays";
}
