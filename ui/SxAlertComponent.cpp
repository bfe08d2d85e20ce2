/*
 * Runs alerts that drop into a host, take one answer, slide out and delete themselves. The base
 * class owns the slide, the resting position, the single report and the deletion; the subclasses
 * lay out their buttons and choose what is reported and when. An answer passes through
 * beginAnswer, which starts the deletion timer, so a delayed report has to fire before that timer
 * does. With the answer at 0 ms, a delayed report comes at 300 ms and the deletion at 600 ms.
 */
#include "ui/SxAlertComponent.h"

#include "ui/SxBoundsText.h"
#include "ui/SxLabelledImageButton.h"
#include "ui/SxPanelImages.h"

namespace
{
const juce::Colour lightText (250, 250, 250);

void styleAlertLabel (juce::Label& label, juce::Justification justification)
{
    label.setColour (juce::Label::textColourId, lightText);
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
}

// The bounds are left, top, right and bottom edges: "20, 55, left + 120, top + 120" makes a 120 px
// square, while "40, 40, 170, 170" makes one of 130 px.
void placeIcon (juce::Component& parent, juce::ImageComponent& icon, const juce::String& bounds)
{
    icon.setImage (SxPanelImages::applicationIcon(), juce::RectanglePlacement::stretchToFit);
    icon.setInterceptsMouseClicks (false, false);
    parent.addAndMakeVisible (icon, -1);
    SxBoundsText::apply (icon, bounds);
}
} // namespace

// ---------------------------------------------------------------- frame

SxAlertFrame::SxAlertFrame (const juce::String& name, SxControlChangedCallback* cb)
    : SxComponent (name), callback (cb), presentation (*this, slideMs, slideMs)
{
    setSize (600, 200);
    // Lets show give the alert the keyboard focus, so that Return and Escape can reach a
    // subclass's keyPressed.
    setWantsKeyboardFocus (true);
    frame.buildBackground();
    frame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (frame, -1);
    SxBoundsText::apply (frame, "0, 0, left + parent.width, top + parent.height");
}

SxAlertFrame::~SxAlertFrame()
{
    // An alert can also be destroyed before any answer, for instance along with its host, so
    // pending timers and the modal state are ended here too.
    stopTimer (restTimer);
    stopTimer (reportTimer);
    stopTimer (deleteTimer);
    stopTimer (quitReportTimer);
    presentation.endModalState();
}

bool SxAlertFrame::show()
{
    // The top edge at -201 and the height of 200 put the alert wholly above the host's top edge.
    if (! presentation.present ("(parent.width / 2) - (width / 2), -201, left + 600, top + 200"))
        return false;

    startTimer (restTimer, slideMs);
    grabKeyboardFocus();
    return true;
}

bool SxAlertFrame::beginAnswer()
{
    // Rejects a second answer as well as one given while the alert is still sliding in.
    if (closing || presentation.isAnimating())
        return false;

    closing = true;
    // The slide may be over before the rest timer has fired; left running, it could pull the
    // leaving alert back to its resting place.
    stopTimer (restTimer);
    presentation.lift();
    startTimer (deleteTimer, deleteAfterMs);
    return true;
}

void SxAlertFrame::report (juce::Component* what)
{
    // The flag is set before the call, so a callback that leads back here is not told twice. It is
    // set even when the callback no longer exists.
    if (std::exchange (reported, true))
        return;

    if (auto* cb = callback.get())
        cb->controlChanged (what);
}

void SxAlertFrame::timerCallback (int timerId)
{
    // Timers repeat until stopped, so this makes each one fire once.
    stopTimer (timerId);

    switch (timerId)
    {
        case restTimer:
            if (! closing)
                SxBoundsText::apply (*this, "(parent.width / 2) - (width / 2), -25, left + 600, top + 200");
            break;

        case deleteTimer:
            if (auto* parent = getParentComponent())
                parent->removeChildComponent (this);
            // The alert must have been created with new, and no member may be touched after this.
            // The subclass overrides call this method as their last step for that reason.
            delete this;
            break;

        default:
            break;
    }
}

// ---------------------------------------------------------------- alert

SxAlertComponent::SxAlertComponent (const juce::String& name, const juce::String& title, const juce::String& text,
                                    SxControlChangedCallback* cb)
    : SxAlertFrame (name, cb), titleLabel ("SxAlertLabel", title), message ("", text)
{
    placeIcon (*this, icon, "20, 55, left + 120, top + 120");

    styleAlertLabel (titleLabel, juce::Justification::centred);
    titleLabel.setSize (190, 23);
    addAndMakeVisible (titleLabel, -1);
    SxBoundsText::apply (titleLabel, "(parent.width / 2) - (190 / 2), 35, left + 190, top + 23");

    message.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (message, -1);
    // In the 600 px frame the text runs from 150, clear of the icon, to 150 + 600 - 150 - 15 =
    // 585.
    SxBoundsText::apply (message, "150, 55, left + parent.width - 150 - 15, top + 90");

    doneButton = std::make_unique<SxLabelledImageButton> ("sxAlertDoneButton", SxPanelImages::wideButton (97, 31),
                                                          "doneLabel", "OK");
    addAndMakeVisible (*doneButton, -1);
    SxBoundsText::apply (*doneButton, "(parent.width / 2) - (97 / 2), parent.height - 31 - 20, left + 97, top + 31");
    doneButton->addListener (this);
}

SxAlertComponent* SxAlertComponent::makeQuestion (const juce::String& name, const juce::String& title,
                                                  const juce::String& text, SxControlChangedCallback* cb)
{
    // Starts from the one-button alert and turns its "OK" into "Yes", so doneButton stays the
    // accepting button and wasAccepted needs no extra case. In the 600 px frame "Yes" begins at
    // 305 and "No" ends at 295.
    auto* alert = new SxAlertComponent (name, title, text, cb);
    alert->doneButton->getCaptionLabel().setText ("Yes", juce::dontSendNotification);
    SxBoundsText::apply (*alert->doneButton, "(parent.width / 2) + 5, parent.height - 31 - 20, left + 97, top + 31");

    alert->noButton = std::make_unique<SxLabelledImageButton> ("sxAlertNoButton", SxPanelImages::wideButton (97, 31),
                                                               "noLabel", "No");
    alert->addAndMakeVisible (*alert->noButton, -1);
    SxBoundsText::apply (*alert->noButton, "(parent.width / 2) - 5 - 97, parent.height - 31 - 20, left + 97, top + 31");
    alert->noButton->addListener (alert);
    return alert;
}

juce::Button& SxAlertComponent::getDoneButton() noexcept { return *doneButton; }
juce::Button* SxAlertComponent::getNoButton() noexcept { return noButton.get(); }

bool SxAlertComponent::wasAccepted() const noexcept
{
    return pressed != nullptr && pressed == doneButton.get();
}

void SxAlertComponent::buttonClicked (juce::Button* button)
{
    answer (button);
}

bool SxAlertComponent::keyPressed (const juce::KeyPress& key)
{
    // Escape means "No" in a question, but an alert with only "OK" has no refusing button, so
    // there Escape counts as accepted.
    if (key.isKeyCode (juce::KeyPress::returnKey))
        answer (doneButton.get());
    else if (key.isKeyCode (juce::KeyPress::escapeKey))
        answer (noButton != nullptr ? noButton.get() : doneButton.get());
    else
        return false;

    // The key counts as used even if answer ignored it because the alert was sliding or closing.
    return true;
}

void SxAlertComponent::answer (juce::Button* button)
{
    if (button == nullptr || ! beginAnswer())
        return;

    // Stored only once beginAnswer has agreed, so a later click or key cannot change what
    // pressedButton gives during the slide out.
    pressed = button;
    startTimer (reportTimer, slideMs);
}

void SxAlertComponent::timerCallback (int timerId)
{
    if (timerId == reportTimer)
    {
        stopTimer (reportTimer);
        // The modal state ends before the callback runs, and nothing here uses the alert after
        // report returns.
        getPresentation().endModalState();
        report (this);
        return;
    }

    SxAlertFrame::timerCallback (timerId);
}

// ---------------------------------------------------------------- plug-in question

SxPluginAlertComponent::SxPluginAlertComponent (const juce::String& name, const juce::String& title,
                                                const juce::String& text, SxControlChangedCallback* cb)
    : SxAlertFrame (name, cb), titleLabel ("SxAlertLabel", title), messageLabel ("SxAlertLabel", text)
{
    placeIcon (*this, icon, "40, 40, 170, 170");

    styleAlertLabel (titleLabel, juce::Justification::centredLeft);
    titleLabel.setSize (190, 23);
    addAndMakeVisible (titleLabel, -1);
    SxBoundsText::apply (titleLabel, "220, 35, left + 190, top + 23");

    styleAlertLabel (messageLabel, juce::Justification::topLeft);
    addAndMakeVisible (messageLabel, -1);
    SxBoundsText::apply (messageLabel, "220, 55, 600, top + 70");

    const auto applyImage = SxPanelImages::pluginApplyButton();
    const auto otherImage = SxPanelImages::pluginOtherButton();
    const juce::String halfW (applyImage.getWidth() / 2), halfH (applyImage.getHeight() / 2);
    // This is the full bitmap width, where halfW is half of one. The buttons are drawn at half
    // size, so w2 stands for two button widths in the positions below.
    const juce::String w2 (otherImage.getWidth());
    // One row under the message label (55 + 70), 10 px down.
    const juce::String y (55 + 70 + 10);

    applyButton = std::make_unique<SxLabelledImageButton> ("pluginQuitAlertApplyButton", applyImage, "doneLabel", "Apply", true);
    quitButton = std::make_unique<SxLabelledImageButton> ("pluginQuitAlertQuitButton", otherImage, "quitLabel", "Quit", true);
    cancelButton = std::make_unique<SxLabelledImageButton> ("pluginQuitAlertCancelButton", otherImage, "cancelLabel", "Cancel", true);

    const juce::String size = ", left + " + halfW + ", top + " + halfH;
    for (auto* b : { applyButton.get(), quitButton.get(), cancelButton.get() })
    {
        addAndMakeVisible (*b, -1);
        b->addListener (this);
    }
    // If both bitmaps were 200 px wide, the buttons would be 100 px wide: Apply from 470 to 570,
    // Quit from 360 to 460 and Cancel from 200 to 300.
    SxBoundsText::apply (*applyButton, "parent.width - " + halfW + " - 30, " + y + size);
    SxBoundsText::apply (*quitButton, "parent.width - " + w2 + " - 40, " + y + size);
    SxBoundsText::apply (*cancelButton, "0 + " + w2 + ", " + y + size);
}

juce::Button& SxPluginAlertComponent::getApplyButton() noexcept { return *applyButton; }
juce::Button& SxPluginAlertComponent::getQuitButton() noexcept { return *quitButton; }
juce::Button& SxPluginAlertComponent::getCancelButton() noexcept { return *cancelButton; }

void SxPluginAlertComponent::buttonClicked (juce::Button* button)
{
    if (! beginAnswer())
        return;

    // Here the modal state ends at the click, whereas SxAlertComponent keeps it until its delayed
    // report.
    getPresentation().endModalState();

    // The callback tells the answers apart by the component it receives: the Apply button, the
    // Quit button, or the alert itself for Cancel.
    if (button == applyButton.get())
        report (applyButton.get());
    else if (button == quitButton.get())
    {
        // The button belongs to this alert, which lives until 600 ms, so the pointer still holds
        // when the timer fires at 300 ms.
        pendingReport = quitButton.get();
        startTimer (quitReportTimer, slideMs);
    }
    else
    {
        pendingReport = this;
        startTimer (reportTimer, slideMs);
    }
}

void SxPluginAlertComponent::timerCallback (int timerId)
{
    // Both timers end in the same report; pendingReport, set with the click, carries the
    // difference between Quit and Cancel.
    if (timerId == reportTimer || timerId == quitReportTimer)
    {
        stopTimer (timerId);
        report (pendingReport);
        return;
    }

    SxAlertFrame::timerCallback (timerId);
}
