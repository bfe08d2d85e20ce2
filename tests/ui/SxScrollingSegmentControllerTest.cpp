/*
 * Checks a row of segments that scrolls when it is wider than its bar. Captions are added to a bar
 * of fixed size, which decides whether arrows are needed and where the scroller sits. Simulated
 * clicks then go through the bar to an arrow or a segment, and a recorder notes each reported
 * index.
 */
#include "tests/ui/ControlTestSupport.h"
#include "ui/SxScrollingSegmentController.h"

using quillet::test::GuiTest;
using quillet::test::SimulatedMouse;

namespace
{
struct SegmentRecorder : public SegmentControllerCallback
{
    std::vector<int> indices;
    void segmentChanged (int index, juce::Component*) override { indices.push_back (index); }
};

// Makes distinct captions, so only the count matters to the layout.
juce::StringArray captions (int count)
{
    juce::StringArray result;
    for (int i = 0; i < count; ++i)
        result.add ("Category " + juce::String (i));
    return result;
}
} // namespace

class SxScrollingSegmentControllerTest : public GuiTest {};

TEST_F (SxScrollingSegmentControllerTest, ArrowsShowOnlyWhenTheRowDoesNotFit)
{
    struct Case
    {
        int segments;
        bool leftArrow, rightArrow;
        juce::Rectangle<int> scrollerBounds;
    };
    // Segments are 50 wide. Three take 150 and are centred at (320 - 150) / 2 = 85. Ten take 500,
    // so the scroller gets 320 - 2 * 30 = 260: room is kept for both arrows even while the left
    // one is hidden.
    const Case cases[] = {
        { 3, false, false, { 85, 0, 150, 30 } },   // centred, no arrows
        { 10, false, true, { 30, 0, 260, 30 } },  // at the start: only the right arrow
    };

    for (const auto& c : cases)
    {
        SxScrollingSegmentController bar (false);
        bar.setBounds (0, 0, 320, 30);
        bar.addSegments (captions (c.segments));
        SCOPED_TRACE (c.segments);

        EXPECT_EQ (bar.getRowWidth(), c.segments * 50);
        EXPECT_EQ (bar.getScroller()->getBounds(), c.scrollerBounds);
        EXPECT_EQ (bar.getLeftArrow().isVisible(), c.leftArrow);
        EXPECT_EQ (bar.getRightArrow().isVisible(), c.rightArrow);
        EXPECT_EQ (bar.getSelectedIndex(), 0);
    }
}

TEST_F (SxScrollingSegmentControllerTest, ScrollingToTheEndSwapsTheArrows)
{
    SxScrollingSegmentController bar (false);
    bar.setBounds (0, 0, 320, 30);
    bar.addSegments (captions (10));

    SimulatedMouse (bar).click (bar.getRightArrow().getBounds().getCentre());
    // However far the arrow click moved the row, this asks for more than there is and is held at
    // the end, 500 - 260 = 240.
    bar.getScroller()->setViewPosition (10000, 0);
    EXPECT_TRUE (bar.getLeftArrow().isVisible());
    EXPECT_FALSE (bar.getRightArrow().isVisible());
    EXPECT_EQ (bar.getScroller()->getViewPositionX(), 500 - 260);
}

TEST_F (SxScrollingSegmentControllerTest, EveryClickOnASegmentIsReportedUnlessDisabled)
{
    SxScrollingSegmentController bar (false);
    bar.setBounds (0, 0, 320, 30);
    bar.addSegments (captions (4));
    SegmentRecorder recorder;
    bar.setCallback (&recorder);

    // Segments sit inside the scroller, so their centres are converted to the bar's coordinates,
    // which the mouse uses. Four segments take 200 and fit, so none is out of reach.
    auto centreOf = [&] (int index)
    {
        auto* segment = bar.getSegment (index);
        return bar.getLocalPoint (segment, segment->getLocalBounds().getCentre());
    };

    SimulatedMouse mouse (bar);
    mouse.click (centreOf (2));
    // The segment is already selected, yet the click has to be reported again.
    mouse.click (centreOf (2));
    EXPECT_EQ (recorder.indices, (std::vector<int> { 2, 2 }));
    EXPECT_EQ (bar.getSelectedIndex(), 2);
    EXPECT_TRUE (bar.getSegment (2)->isSelected());
    EXPECT_FALSE (bar.getSegment (0)->isSelected());

    // Disabling stops the report from a click, so the count stays at 2.
    bar.setSegmentsEnabled (false);
    mouse.click (centreOf (1));
    EXPECT_EQ (recorder.indices.size(), 2u);

    // A negative index is raised to 0, and selecting from code works even while the segments are
    // disabled.
    bar.setSelectedIndex (-4);
    EXPECT_EQ (bar.getSelectedIndex(), 0);
}
