/*
 * Checks sliders that show a value as text and can be bound to a float or a byte. A binding works
 * both ways: updateFromModel shows the model's value without notifying listeners, while a drag,
 * typed text or setValue writes the slider's value into the model. The tests count notifications
 * and compare the model on each path, and also check how text is shown and read and how the
 * captioned slider is laid out.
 */
#include "tests/ui/ControlTestSupport.h"
#include "ui/SxLabelSlider.h"
#include "ui/SxSlider.h"

using quillet::test::GuiTest;
using quillet::test::SimulatedMouse;

namespace
{
struct CountingSliderListener : public juce::Slider::Listener
{
    int count = 0;
    void sliderValueChanged (juce::Slider*) override { ++count; }
};
} // namespace

class SxSliderTest : public GuiTest {};

TEST_F (SxSliderTest, ShowsAndReadsValuesAsItsRangeWants)
{
    struct Case
    {
        double minimum, maximum;
        juce::String suffix;
        double value;
        juce::String shown;
        juce::String typed;
        double read;
    };

    // Ranges ending at 1 are shown and read as hundredths, larger ones as they are. Reading skips
    // stray characters, so "+5x7%" becomes 57 and then 0.57. A comma is a decimal point: "0,5" is
    // 0.5 of a hundred, or 0.005. Text without digits reads as 0.
    const Case cases[] = {
        { 0.0, 1.0, "", 0.57, "57", "57", 0.57 },
        { 0.0, 1.0, "%", 0.57, "57%", "+5x7%", 0.57 },
        { 0.0, 1.0, "%", 0.57, "57%", "57%", 0.57 },
        { 0.0, 1.0, "", 0.0, "0", "++12", 0.12 },
        { 0.0, 1.0, "", 1.0, "100", "0,5", 0.005 },
        { -1.0, 1.0, "", -0.25, "-25", "-25", -0.25 },
        { 0.0, 100.0, "", 42.0, "42", "42", 42.0 },
        { 0.0, 100.0, " px", 7.4, "7 px", "7.5 px", 7.5 },
        { 0.0, 255.0, "", 200.0, "200", "abc", 0.0 },
    };

    for (const auto& c : cases)
    {
        SxSliderBase slider ("slider");
        slider.setRange (c.minimum, c.maximum);
        slider.setTextValueSuffix (c.suffix);
        SCOPED_TRACE (("range " + juce::String (c.minimum) + ".." + juce::String (c.maximum) + " typed " + c.typed).toStdString());

        EXPECT_EQ (slider.getTextFromValue (c.value), c.shown);
        EXPECT_NEAR (slider.getValueFromText (c.typed), c.read, 1e-9);
    }
}

TEST_F (SxSliderTest, UpdateFromModelShowsTheModelWithoutNotifying)
{
    SxSlider slider ("Taper Length", nullptr);
    CountingSliderListener listener;
    slider.addSliderListener (&listener);

    float model = 0.8f;
    slider.bindFloat (&model);
    slider.updateFromModel();

    EXPECT_NEAR (slider.getSlider().getValue(), 0.8, 1e-6);
    // Slider notifications can be queued, so a count of zero means something only after the queue
    // has been emptied.
    deliverPendingMessages();
    EXPECT_EQ (listener.count, 0);
    EXPECT_FLOAT_EQ (model, 0.8f);
}

TEST_F (SxSliderTest, OutOfRangeModelValuesAreShownClampedAndLeftInTheModel)
{
    struct Case
    {
        float model;
        double shown;
    };
    // Finite values go to the nearer end of the range, but NaN and infinity both show as 0, so
    // infinity is not shown as the maximum. The last case is in range and snaps to the step of
    // 0.01.
    const Case cases[] = { { 5.0f, 1.0 }, { -3.0f, 0.0 }, { std::numeric_limits<float>::quiet_NaN(), 0.0 },
                           { std::numeric_limits<float>::infinity(), 0.0 }, { 0.334f, 0.33 } };

    for (const auto& c : cases)
    {
        SxSlider slider ("slider", nullptr);
        CountingSliderListener listener;
        slider.addSliderListener (&listener);
        float model = c.model;
        slider.bindFloat (&model);
        slider.updateFromModel();
        deliverPendingMessages();

        SCOPED_TRACE (c.model);
        EXPECT_NEAR (slider.getSlider().getValue(), c.shown, 1e-9);
        EXPECT_EQ (listener.count, 0);
        // NaN never equals itself, so that case needs a test of its own to show the model was left
        // alone.
        EXPECT_TRUE (model == c.model || (std::isnan (model) && std::isnan (c.model)));
    }
}

TEST_F (SxSliderTest, ByteBindingShowsAndStoresWholeNumbers)
{
    SxSlider slider ("Opacity", nullptr);
    slider.getSlider().setRange (0.0, 255.0, 1.0);
    uint8_t model = 200;
    slider.bindByte (&model);
    slider.updateFromModel();
    EXPECT_EQ (slider.getSlider().getValue(), 200.0);

    // The synchronous notification runs the listeners before setValue returns, so the byte can be
    // checked on the next line.
    slider.getSlider().setValue (17.0, juce::sendNotificationSync);
    EXPECT_EQ (model, 17);
}

TEST_F (SxSliderTest, DraggingABoundSliderWritesTheModelAndNotifiesOnce)
{
    juce::Component panel;
    panel.setSize (300, 60);
    SxLabelSlider slider ("Taper Length", &panel, "Taper Length", false);
    panel.addAndMakeVisible (slider);
    ASSERT_EQ (slider.getBounds(), juce::Rectangle<int> (0, 0, 300, 44));

    CountingSliderListener listener;
    slider.addSliderListener (&listener);
    float model = 0.5f;
    slider.bindFloat (&model);
    slider.updateFromModel();

    auto& inner = slider.getSlider();
    // Turns a value into the pixel where the inner slider draws it, at mid height, and then into
    // the panel's coordinates for the mouse.
    auto toPanel = [&] (double value)
    {
        return panel.getLocalPoint (&inner, juce::Point<float> (inner.getPositionOfValue (value), (float) inner.getHeight() / 2.0f)).roundToInt();
    };

    SimulatedMouse mouse (panel);
    // Makes sure the press will land on the inner slider; otherwise a layout change would look
    // like a binding failure.
    ASSERT_EQ (mouse.targetAt (toPanel (0.5)), &inner);
    mouse.drag (toPanel (0.5), toPanel (0.8));

    // Pixels are whole numbers, so the drag may end one step of 0.01 away from 0.8; the tolerance
    // is just above that.
    EXPECT_NEAR (model, 0.8f, 0.011f);
    EXPECT_EQ (listener.count, 1);
}

TEST_F (SxSliderTest, TypedTextSetsTheBoundValue)
{
    SxSliderBase slider ("slider");
    slider.setRange (0.0, 1.0, 0.01);
    slider.setTextValueSuffix ("%");
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 50, 20);
    slider.setSize (200, 20);
    float model = 0.0f;
    slider.boundFloat = &model;
    CountingSliderListener listener;
    slider.addListener (&listener);

    // Opens the editor inside the slider's text label. The loop below looks for that label among
    // the children, and its editor pointer is null unless editing has started.
    slider.showTextBox();
    juce::TextEditor* editor = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    editor->setText ("+5x7%");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    deliverPendingMessages(); // the editor hands the return key on through a message

    EXPECT_NEAR (slider.getValue(), 0.57, 1e-9);
    EXPECT_NEAR (model, 0.57f, 1e-6f);
    EXPECT_EQ (listener.count, 1);
    slider.removeListener (&listener);
}

TEST_F (SxSliderTest, InlineCaptionPutsTheTrackRightOfTheCaption)
{
    juce::Component panel;
    panel.setSize (300, 60);
    SxLabelSlider slider ("Taper Length", &panel, "Taper Length", true);
    panel.addAndMakeVisible (slider);

    EXPECT_EQ (slider.getHeight(), 34);
    EXPECT_EQ (slider.getCaptionLabel().getY(), 5);
    // The track starts where the caption's text ends and runs to the panel's right edge. With the
    // caption beside it the control is 34 high, against 44 with the caption above.
    EXPECT_EQ (slider.getSlider().getX(), slider.getCaptionLabel().getTextWidth());
    EXPECT_EQ (slider.getSlider().getRight(), 300);
}
