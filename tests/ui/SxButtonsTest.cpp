// The image and text buttons of the toolkit: checkbox, notify badge,
// rounded-rectangle and three-slice buttons, photo drop target.
#include "tests/ui/ControlTestSupport.h"
#include "ui/SxCheckbox.h"
#include "ui/SxNotifyButton.h"
#include "ui/SxRoundRectangleButton.h"
#include "ui/SxScaleToFillImageButton.h"
#include "ui/SxThreeImageButton.h"

using quillet::test::ChangeCounter;
using quillet::test::coloursMatch;
using quillet::test::GuiTest;
using quillet::test::SimulatedMouse;

// Groups the button tests under one name and adds nothing to GuiTest, so each test builds its own
// controls.
class SxButtonsTest : public GuiTest {};

TEST_F (SxButtonsTest, CheckboxClickTogglesAndNotifiesSetCheckedDoesNot)
{
    ChangeCounter counter;
    SxCheckbox checkbox ("showTooltips", "Show Tooltips", &counter);
    EXPECT_EQ (checkbox.getBounds(), juce::Rectangle<int> (0, 0, 190, 31));
    EXPECT_FALSE (checkbox.isChecked());

    // Setting the state from code must stay silent. The count is still 0 afterwards, so the 1
    // expected below can only come from the click.
    checkbox.setChecked (true);
    EXPECT_TRUE (checkbox.isChecked());
    EXPECT_EQ (counter.count, 0);

    SimulatedMouse mouse (checkbox);
    mouse.click ({ 100, 15 }); // on the caption: the whole strip takes the click
    EXPECT_FALSE (checkbox.isChecked());
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (counter.last, &checkbox);

    mouse.click ({ 10, 15 });
    EXPECT_TRUE (checkbox.isChecked());
    EXPECT_EQ (counter.count, 2);

    // Caption right of the box: from parent.height + 1 to parent.width - box width.
    EXPECT_EQ (checkbox.getCaptionLabel().getX(), 32);
    // With a strip of 190 by 31 the left edge is 31 + 1 = 32, and a right edge of 160 leaves 30
    // for the box width.
    EXPECT_EQ (checkbox.getCaptionLabel().getRight(), 160);
}

TEST_F (SxButtonsTest, NotifyBadgeShowsTheCountClampedToOneDigit)
{
    struct Case
    {
        int count;
        bool shown;
        const char* text;
    };
    // One button goes through the cases in this order, so -1 after 12 also checks that a badge
    // already showing is hidden again. Counts below 1 hide the badge but still leave "0" as its
    // text.
    const Case cases[] = { { 12, true, "9" }, { -1, false, "0" }, { 0, false, "0" }, { 3, true, "3" }, { 9, true, "9" } };

    SxNotifyButton button ("newsButton");
    button.setSize (40, 30);

    for (const auto& c : cases)
    {
        button.setCount (c.count);
        EXPECT_EQ (button.isBadgeShowing(), c.shown) << c.count;
        EXPECT_EQ (button.getBadgeText(), c.text) << c.count;
    }

    // Asserted rather than expected, because the next line dereferences child 0.
    ASSERT_EQ (button.getNumChildComponents(), 1);
    // The 16 by 16 badge sits in the bottom right corner: 40 - 16 = 24 and 30 - 16 = 14.
    EXPECT_EQ (button.getChildComponent (0)->getBounds(), juce::Rectangle<int> (24, 14, 16, 16));
}

TEST_F (SxButtonsTest, RoundRectangleButtonUsesThePressedColoursWhileHeldDown)
{
    auto button = SxRoundRectangleButton::makeOkButton ("savePresetDoneButton", "Done");
    ASSERT_EQ (button->getBounds(), juce::Rectangle<int> (0, 0, 71, 22));
    ASSERT_NE (button->getCaptionLabel(), nullptr);
    EXPECT_EQ (button->getCaptionLabel()->getName(), "savePresetDoneButtonlabel");

    button->getCaptionLabel()->setVisible (false); // sample the fill, not the caption
    // (35, 11) is the middle of the 71 by 22 button, away from its edges and rounded corners.
    EXPECT_TRUE (coloursMatch (quillet::test::snapshot (*button).getPixelAt (35, 11), juce::Colour (81, 196, 212)));

    // Sets the pressed look without a mouse. Each channel of the expected fill is 20 lower than
    // before, for example 81 to 61.
    button->setState (juce::Button::buttonDown);
    EXPECT_TRUE (coloursMatch (quillet::test::snapshot (*button).getPixelAt (35, 11), juce::Colour (61, 176, 192)));

    // An empty caption makes no label, so nothing has to be hidden before the fill is sampled.
    auto cancel = SxRoundRectangleButton::makeCancelButton ("cancelButton", {});
    EXPECT_EQ (cancel->getCaptionLabel(), nullptr);
    cancel->setState (juce::Button::buttonDown);
    EXPECT_TRUE (coloursMatch (quillet::test::snapshot (*cancel).getPixelAt (35, 11), juce::Colour (59, 59, 59)));
}

TEST_F (SxButtonsTest, ThreeImageButtonChoosesItsSet)
{
    SxThreeImageButton button ("topBarButton", "Presets", SxControlImages::threeSlice (false), SxControlImages::threeSlice (true));
    EXPECT_FALSE (button.usesPressedSet (false));
    EXPECT_TRUE (button.usesPressedSet (true));

    button.setSelected (true);
    EXPECT_TRUE (button.usesPressedSet (false));
    // Taken back so that the highlight is tested on its own below.
    button.setSelected (false);

    button.setHighlighted (true);
    EXPECT_TRUE (button.usesPressedSet (false));
    // The button is still highlighted here, so this shows that being disabled wins over the
    // highlight.
    button.setEnabled (false);
    EXPECT_FALSE (button.usesPressedSet (false));
}

TEST_F (SxButtonsTest, DropTargetTakesOnlyPhotoFilesAndOnlyWhenEnabled)
{
    SxScaleToFillImageButton button ("openButton");
    // Only the second file is a photo: one match is enough for the whole drag, and the mixed case
    // of "Cr2" does not matter.
    const juce::StringArray photo { "/tmp/a.txt", "/home/u/Pictures/IMG_1.Cr2" };
    const juce::StringArray text { "/tmp/notes.txt", "/tmp/jpg" };

    // The same list is refused here and accepted two lines down, so the switch alone makes the
    // difference, and it starts off.
    EXPECT_FALSE (button.isInterestedInFileDrag (photo));
    button.setDroppingEnabled (true);
    EXPECT_TRUE (button.isInterestedInFileDrag (photo));
    EXPECT_TRUE (button.isInterestedInFileDrag ({ "x.jpeg" }));
    EXPECT_TRUE (button.isInterestedInFileDrag ({ "x.gif" })) << "every readable format is taken";
    EXPECT_TRUE (button.isInterestedInFileDrag ({ "phone.HEIC" }));
    EXPECT_FALSE (button.isInterestedInFileDrag ({ "notes.txt" }));
    EXPECT_FALSE (button.isInterestedInFileDrag ({ "quiz" })) << "a one-letter extension needs its dot";

    // "jpg" with no dot still ends with JPG: the extension test is by ending.
    EXPECT_TRUE (button.isInterestedInFileDrag (text));

    juce::StringArray dropped;
    button.onFilesDropped = [&] (const juce::StringArray& files) { dropped = files; };
    button.filesDropped (photo, 0, 0);
    // The callback gets the list as it was dropped, including the text file that is not a photo.
    EXPECT_EQ (dropped, photo);
}
