/*
 * Checks a bar of segments on its own and then inside a labelled control that can be bound to an
 * int. Simulated clicks go to the segment under the point; the bar reports a changed index to its
 * callback, and the labelled control writes that index to the int and notifies its own callback.
 * Selecting from code takes the same indices but clamps them and reports nothing. The tests set
 * the callback before they click or select, so the recorders also catch reports that should not
 * happen.
 */
#include "tests/ui/ControlTestSupport.h"
#include "ui/SegmentController.h"
#include "ui/SxLabelSegmentController.h"

using quillet::test::ChangeCounter;
using quillet::test::GuiTest;
using quillet::test::SimulatedMouse;

namespace
{
struct SegmentRecorder : public SegmentControllerCallback
{
    std::vector<int> indices;
    void segmentChanged (int index, juce::Component*) override { indices.push_back (index); }
};

// Maps the middle of a segment into the root's coordinates, which is what SimulatedMouse expects.
// The index must belong to an existing segment, because the pointer is used unchecked.
juce::Point<int> centreOfSegment (juce::Component& root, SegmentController& bar, int index)
{
    auto* segment = bar.getSegment (index);
    return root.getLocalPoint (segment, segment->getLocalBounds().getCentre());
}
} // namespace

class SegmentControllerTest : public GuiTest {};

// Positions in captions count from 1, so the empty caption at index 1 becomes "2", and that text
// is also the segment's name. Three segments share 300 pixels, 100 each, which puts the middle one
// at x = 100. Adding segments selects none of them.
TEST_F (SegmentControllerTest, EmptyCaptionsBecomeTheirPositionAndSegmentsShareTheWidth)
{
    SegmentController bar;
    bar.setSize (300, 27);
    bar.addSegments ({ "Fine", "", "Bold" });

    ASSERT_EQ (bar.getNumSegments(), 3);
    EXPECT_EQ (bar.getCaptions(), juce::StringArray ({ "Fine", "2", "Bold" }));
    EXPECT_EQ (bar.getSegment (0)->getShape(), SxSegmentButton::Shape::left);
    EXPECT_EQ (bar.getSegment (1)->getShape(), SxSegmentButton::Shape::center);
    EXPECT_EQ (bar.getSegment (2)->getShape(), SxSegmentButton::Shape::right);
    EXPECT_EQ (bar.getSegment (1)->getBounds(), juce::Rectangle<int> (100, 0, 100, 27));
    EXPECT_EQ (bar.getSegment (2)->getName(), "2");
    EXPECT_EQ (bar.getSelectedIndex(), -1);
}

TEST_F (SegmentControllerTest, ClicksSelectAndReportOnlyRealChanges)
{
    struct Case
    {
        const char* what;
        bool enabled;
        int preselected;
        int clicked;
        std::vector<int> reported;
        int selectedAfter;
    };
    // A report needs both an enabled bar and an index that differs from the selected one. Clicking
    // segment 1 while it is selected leaves the list empty, and a disabled bar keeps its
    // selection.
    const Case cases[] = {
        { "another segment", true, 0, 2, { 2 }, 2 },
        { "the selected segment", true, 1, 1, {}, 1 },
        { "while disabled", false, 0, 2, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SegmentController bar;
        bar.setSize (300, 27);
        bar.addSegments ({ "A", "B", "C" });
        SegmentRecorder recorder;
        bar.setCallback (&recorder);
        bar.setSelectedIndex (c.preselected);
        bar.setSegmentsEnabled (c.enabled);

        // The simulated mouse calls the component's handlers directly, whether it is enabled or
        // not, so in the disabled case the refusal has to come from the control itself.
        SimulatedMouse (bar).click (centreOfSegment (bar, bar, c.clicked));

        EXPECT_EQ (recorder.indices, c.reported);
        EXPECT_EQ (bar.getSelectedIndex(), c.selectedAfter);
        // The highlight must agree with the index: exactly one segment is selected, never the old
        // and the new one together.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (bar.getSegment (i)->isSelected(), i == c.selectedAfter) << i;
    }
}

TEST_F (SegmentControllerTest, SetSelectedIndexClampsAndDoesNotReport)
{
    SegmentController bar;
    bar.setSize (300, 27);
    SegmentRecorder recorder;
    bar.setCallback (&recorder);
    bar.setSelectedIndex (3); // no segments yet: nothing to select, no crash
    EXPECT_EQ (bar.getSelectedIndex(), -1);

    bar.addSegments ({ "A", "B", "C" });
    // Pairs of requested and resulting index. With three segments the valid range is 0 to 2, so 3
    // becomes 2 and -1 becomes 0. The two ends of the int range would expose arithmetic that
    // overflows before the clamp. The smallest int is written as a subtraction because 2147483648
    // does not fit an int literal.
    const std::pair<int, int> cases[] = { { 1, 1 }, { -1, 0 }, { -2147483647 - 1, 0 }, { 3, 2 }, { 2147483647, 2 } };

    for (auto [requested, selected] : cases)
    {
        bar.setSelectedIndex (requested);
        EXPECT_EQ (bar.getSelectedIndex(), selected) << requested;
    }
    EXPECT_TRUE (recorder.indices.empty());
}

class SxLabelSegmentControllerTest : public GuiTest {};

TEST_F (SxLabelSegmentControllerTest, AClickWritesTheBoundIndexAndNotifiesOnce)
{
    juce::Component panel;
    panel.setSize (260, 60);
    int model = 0;
    SxLabelSegmentController control ("strokeWidth", "Stroke Width", &model, false, false);
    control.setBounds (0, 0, 260, 50);
    panel.addAndMakeVisible (control);
    control.addSegments ({ "Thin", "Medium", "Thick" });
    ChangeCounter counter;
    control.setCallback (&counter);

    auto& bar = control.getSegmentController();
    // The bar leaves 8 pixels free on the left and runs to the right edge, 260 - 8 = 252 wide. The
    // 20 pixels above it stay free.
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (8, 20, 252, 27));

    // The mouse works on the panel, so the click has to find its way down through the control and
    // the bar to the segment.
    SimulatedMouse mouse (panel);
    mouse.click (centreOfSegment (panel, bar, 2));
    EXPECT_EQ (model, 2);
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (counter.last, &control);

    mouse.click (centreOfSegment (panel, bar, 2));
    EXPECT_EQ (counter.count, 1);
}

// An index out of range in the model is clamped for display only: 7 shows segment 2 while the
// model keeps 7. Writing the clamped value back would change the user's data merely by showing it.
// A fresh control for each pair keeps an earlier selection from hiding a missing update.
TEST_F (SxLabelSegmentControllerTest, UpdateFromModelSelectsClampedWithoutNotifying)
{
    const std::pair<int, int> cases[] = { { 1, 1 }, { -1, 0 }, { 7, 2 } };

    for (auto [stored, shown] : cases)
    {
        int model = stored;
        SxLabelSegmentController control ("mode", "Mode", &model, true, true);
        control.setBounds (0, 0, 260, 30);
        control.addSegments ({ "A", "B", "C" });
        ChangeCounter counter;
        control.setCallback (&counter);

        control.updateFromModel();
        EXPECT_EQ (control.getSegmentController().getSelectedIndex(), shown) << stored;
        EXPECT_EQ (model, stored);
        EXPECT_EQ (counter.count, 0);
    }
}

TEST_F (SxLabelSegmentControllerTest, UnboundControlShowsTheFirstSegment)
{
    // A null model is allowed; the update then falls back to index 0, where a bar that was never
    // updated would stay at -1.
    SxLabelSegmentController control ("mode", "Mode", nullptr, false, true);
    control.setBounds (0, 0, 260, 50);
    control.addSegments ({ "A", "B" });
    control.updateFromModel();
    EXPECT_EQ (control.getSegmentController().getSelectedIndex(), 0);
    // The bounds are 260 by 50 as in the click test above, but the last argument is true here and
    // the bar is 22 high, not 27.
    EXPECT_EQ (control.getSegmentController().getHeight(), 22);
}
