/*
 * Drives the colour picker through its selector and checks which colour words reach the bound
 * model, the callback and the colour history. A change in the selector writes the model once its
 * message is delivered, while the callback hears of it at once in live mode and otherwise when the
 * selector closes. The tests therefore follow a fixed order: open, change the colour, deliver
 * pending messages, close, then compare. A host stands in for the main component, and while the
 * call-out box of the plain picker is open the picker is registered with it to intercept presses
 * on the document. The last tests cover the full-window panel, whose form depends on the main
 * component's width, and the picker with a label.
 */
#include "tests/ui/ControlTestSupport.h"
#include "ui/ColorComponent.h"
#include "ui/ColorHistoryAddon.h"
#include "ui/SxColorPicker.h"
#include "ui/SxColorWord.h"
#include "ui/SxLabelColorPicker.h"

using quillet::test::ComponentModalHost;
using quillet::test::GuiTest;

namespace
{
// Keeps the reported words in order, so tests can check how often a report came as well as its
// value. The picker pointer is not owned.
struct ColorRecorder : public SxColorPickerCallback
{
    std::vector<uint32_t> words;
    SxColorPicker* lastPicker = nullptr;

    void colorChanged (SxColorPicker* picker, uint32_t colorWord) override
    {
        words.push_back (colorWord);
        lastPicker = picker;
    }
};

/** The main component's part in picking colours: host, colour history and
    a document view showing one colour. */
struct PickerHost : public ComponentModalHost, public ColorHistoryAddon
{
    // One solid colour, so a press at any point inside it must pick the same word.
    ColorComponent view { "document", juce::Colour (10, 200, 30) };

    PickerHost()
    {
        main.addAndMakeVisible (view);
        view.setBounds (0, 100, 800, 500);
        documentView = &view;
    }
};

// From the top byte down a word holds blue, green, red and alpha, so opaque red has its two low
// bytes set.
constexpr uint32_t red = 0x0000FFFFu;       // (255, 0, 0), opaque
constexpr uint32_t halfBlue = 0xFF000080u;  // (0, 0, 255), alpha 128
} // namespace

class SxColorPickerTest : public GuiTest {};

TEST_F (SxColorPickerTest, ColourWordsKeepAlphaOnlyWhenAlphaIsUsed)
{
    struct Case
    {
        bool useAlpha;
        uint32_t given;
        uint32_t read;
    };
    // Without alpha the low byte reads as FF: 0xFF000080 comes back as 0xFF0000FF. Red is opaque
    // already and passes unchanged.
    const Case cases[] = { { true, halfBlue, halfBlue }, { false, halfBlue, 0xFF0000FFu }, { false, red, red } };

    for (const auto& c : cases)
    {
        SxColorPicker picker ("picker", nullptr, c.useAlpha);
        picker.setColorWord (c.given);
        EXPECT_EQ (picker.getColorWord(), c.read) << c.useAlpha;
    }
}

TEST_F (SxColorPickerTest, UpdateFromModelShowsTheBoundWordWithoutNotifying)
{
    ColorRecorder recorder;
    SxColorPicker picker ("edgeColor", &recorder, true);
    uint32_t model = halfBlue;
    // The picker is given the address of the variable, so the variable has to live as long as the
    // picker uses it.
    picker.bindColorWord (&model);
    picker.updateFromModel();
    EXPECT_EQ (picker.getColorWord(), halfBlue);
    EXPECT_TRUE (recorder.words.empty());
}

TEST_F (SxColorPickerTest, SelectorChangesWriteTheModelAndReportOnceWhenClosed)
{
    for (const bool live : { false, true })
    {
        PickerHost host;
        ColorRecorder recorder;
        SxColorPicker picker ("edgeColor", &recorder, false);
        picker.setLiveUpdate (live);
        host.main.addAndMakeVisible (picker);
        picker.setBounds (700, 10, 23, 23);
        uint32_t model = 0;
        picker.bindColorWord (&model);

        picker.openSelector();
        ASSERT_NE (picker.getCallOutBox(), nullptr);
        EXPECT_TRUE (picker.getCallOutBox()->isCurrentlyModal (false));
        EXPECT_EQ (host.intercept, &picker);
        EXPECT_EQ (picker.getSelector()->getWidth(), 300);

        // The selector reports through asynchronous change messages, which merge while they wait.
        // Delivering after each colour keeps the two changes apart, so live mode counts 2.
        picker.getSelector()->setCurrentColour (juce::Colour (0, 128, 0), juce::sendNotification);
        deliverPendingMessages();
        picker.getSelector()->setCurrentColour (juce::Colour (255, 0, 0), juce::sendNotification);
        deliverPendingMessages();
        // The model follows the selector in both modes; the live setting decides just whether the
        // callback hears of it before closing.
        EXPECT_EQ (model, red);
        EXPECT_EQ (recorder.words.size(), live ? 2u : 0u);

        picker.getCallOutBox()->inputAttemptWhenModal(); // a click outside

        EXPECT_FALSE (picker.isSelectorShowing());
        EXPECT_EQ (host.intercept, nullptr);
        EXPECT_TRUE (host.controlsEnabled);
        ASSERT_FALSE (recorder.words.empty());
        EXPECT_EQ (recorder.words.back(), red);
        // Closing adds one final report, so live mode ends with 2 + 1 = 3 words and the other mode
        // with 1.
        EXPECT_EQ (recorder.words.size(), live ? 3u : 1u);
        EXPECT_EQ (host.getHistoryColor (0), red);

        ColorHistoryAddon saved;
        // A fresh object has to load the colour from storage, which shows that closing the
        // selector also saved the history.
        EXPECT_TRUE (saved.loadColorHistory());
        EXPECT_EQ (saved.getHistoryColor (0), red);
    }
}

TEST_F (SxColorPickerTest, ClosingWithoutAChangeReportsNothing)
{
    PickerHost host;
    ColorRecorder recorder;
    SxColorPicker picker ("edgeColor", &recorder, false);
    host.main.addAndMakeVisible (picker);
    picker.openSelector();
    picker.closeSelector();
    // Opening and closing alone is no choice of colour, so neither the callback nor the history
    // gets an entry.
    EXPECT_TRUE (recorder.words.empty());
    EXPECT_EQ (host.getNumHistoryColors(), 0);
}

TEST_F (SxColorPickerTest, TheEyedropperPicksTheDocumentColour)
{
    PickerHost host;
    ColorRecorder recorder;
    SxColorPicker picker ("edgeColor", &recorder, false);
    host.main.addAndMakeVisible (picker);
    picker.openSelector();
    ASSERT_NE (host.intercept, nullptr);

    // A single left press at (40, 40) in the view's own coordinates, without a drag. It is handed
    // straight to the intercepting picker, so no real mouse is needed.
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 40.0f, 40.0f },
                                  juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &host.view, &host.view,
                                  juce::Time::getCurrentTime(), { 40.0f, 40.0f }, juce::Time::getCurrentTime(), 1, false);
    host.intercept->documentMouseDown (press);

    EXPECT_EQ (picker.getColorWord(), SxColorWord::fromColour (juce::Colour (10, 200, 30)));
    picker.closeSelector();
    // Picking changes the colour at once, but as live update is off the report waits for the
    // close.
    ASSERT_EQ (recorder.words.size(), 1u);
    EXPECT_EQ (recorder.words[0], SxColorWord::fromColour (juce::Colour (10, 200, 30)));
}

TEST_F (SxColorPickerTest, FullWindowPanelOnANarrowMainComponentClosesWithDone)
{
    PickerHost host;
    // The size must be set before opening, because the panel's form is chosen then. At this width
    // it fills the main component instead of using a call-out box.
    host.main.setSize (300, 500);
    ColorRecorder recorder;
    SxColorPicker picker ("paperColor", &recorder, false);
    picker.setFullWindow (true);
    host.main.addAndMakeVisible (picker);
    picker.openSelector();

    auto* panel = picker.getPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &host.main);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 300, 500));
    EXPECT_EQ (picker.getCallOutBox(), nullptr);
    // Margins of 15 on both sides leave 300 - 30 = 270.
    EXPECT_EQ (picker.getSelector()->getBounds(), juce::Rectangle<int> (15, 45, 270, 360));
    ASSERT_NE (picker.getDoneButton(), nullptr);
    EXPECT_TRUE (picker.getDoneButton()->isVisible());
    // Centred: (300 - 71) / 2 = 114.5, cut to 114.
    EXPECT_EQ (picker.getDoneButton()->getBounds(), juce::Rectangle<int> (114, 442, 71, 22));

    picker.getSelector()->setCurrentColour (juce::Colour (0, 255, 0), juce::sendNotification);
    deliverPendingMessages();
    // (150, 452) lies inside the Done button, which spans 114 to 185 across and 442 to 464 down.
    // The click goes in at the main component, so the button must be reachable there.
    quillet::test::SimulatedMouse (host.main).click ({ 150, 452 });

    EXPECT_FALSE (picker.isSelectorShowing());
    EXPECT_EQ (recorder.words, std::vector<uint32_t> { 0x00FF00FFu });
}

TEST_F (SxColorPickerTest, FullWindowPanelOnAWideMainComponentSitsInACallOutBox)
{
    PickerHost host;
    SxColorPicker picker ("paperColor", nullptr, true);
    picker.setFullWindow (true);
    host.main.addAndMakeVisible (picker);
    picker.openSelector();

    ASSERT_NE (picker.getCallOutBox(), nullptr);
    EXPECT_EQ (picker.getPanel()->getBounds().getWidth(), 320);
    EXPECT_EQ (picker.getPanel()->getBounds().getHeight(), 405);
    // The button exists but stays hidden, since a click outside the box closes the panel.
    EXPECT_FALSE (picker.getDoneButton()->isVisible());
    // The same margins of 15 inside a panel 320 wide leave 290.
    EXPECT_EQ (picker.getSelector()->getBounds(), juce::Rectangle<int> (15, 45, 290, 320));
    EXPECT_EQ (host.intercept, nullptr); // no eyedropper in the panel
    picker.getCallOutBox()->inputAttemptWhenModal();
    EXPECT_FALSE (picker.isSelectorShowing());
}

TEST_F (SxColorPickerTest, LabelPickerPassesChangesOnAndPlacesItsChip)
{
    ComponentModalHost host;
    juce::Component panel;
    // The panel needs its size before the control is added, because the control takes its width of
    // 260 from it.
    panel.setSize (260, 100);
    ColorRecorder recorder;
    SxLabelColorPicker control ("edge", "Edge Color", &recorder, false, false);
    panel.addAndMakeVisible (control);

    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (0, 0, 260, 35));
    EXPECT_EQ (control.getPicker().getName(), "edgeColor");
    // 236 + 23 = 259 puts the chip one pixel short of the right edge.
    EXPECT_EQ (control.getPicker().getBounds(), juce::Rectangle<int> (236, 0, 23, 23));

    control.getPicker().openSelector();
    control.getPicker().getSelector()->setCurrentColour (juce::Colours::red, juce::sendNotification);
    deliverPendingMessages();
    control.getPicker().closeSelector();
    EXPECT_EQ (recorder.words, std::vector<uint32_t> { red });
    // The callback is given the inner picker, not the label control around it, so a receiver has
    // to compare against getPicker().
    EXPECT_EQ (recorder.lastPicker, &control.getPicker());
}
