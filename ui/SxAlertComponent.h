#pragma once

#include "ui/SxAlertPaintComponent.h"
#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxLabelledImageButton.h"
#include "ui/SxModalPresentation.h"
#include "ui/SxPanelComponent.h"

#include <memory>


/** What every alert shares: the dialog frame filling it, the drop-in from
    above, timer 1 pinning it at rest, and a single answer.

    An answer starts the slide out and ends the modal state; the subclass
    says when the callback hears of it. Timer 3 (600 ms after the answer)
    removes and deletes the alert. The callback is held weakly, so one that
    is deleted meanwhile is not told; the host deletes an alert still
    showing when it goes. Create alerts with new; show() hands them over. */
class SxAlertFrame : public SxComponent,
                     public juce::Button::Listener,
                     public juce::MultiTimer,
                     public SxControlChangedCallback
{
public:
    enum TimerIds
    {
        restTimer = 1,
        reportTimer = 2,
        deleteTimer = 3,
        quitReportTimer = 20
    };

    static constexpr int slideMs = 300;
    static constexpr int deleteAfterMs = 600;

    SxAlertFrame (const juce::String& name, SxControlChangedCallback* callback);
    ~SxAlertFrame() override;

    /** Adds the alert to the host and drops it in; false without a host. */
    bool show();

    bool isClosing() const noexcept { return closing; }
    bool hasReported() const noexcept { return reported; }
    SxModalPresentation& getPresentation() noexcept { return presentation; }
    SxDialogPanelComponent& getFrame() noexcept { return frame; }

    void controlChanged (juce::Component*) override {}
    void timerCallback (int timerId) override;

protected:
    /** Starts the answer unless one is under way or the alert is still
        sliding; false when the click is to be ignored. */
    bool beginAnswer();
    /** Tells the callback once, with `what` as the changed control. */
    void report (juce::Component* what);

private:
    juce::WeakReference<SxControlChangedCallback> callback;
    SxDialogPanelComponent frame;
    SxModalPresentation presentation;
    bool closing = false;
    bool reported = false;
};

/** An alert: icon, title, message and "OK"; or, made with two answers, a
    question with "Yes" and "No". The callback hears controlChanged(alert)
    300 ms after the answer; pressedButton() tells which one it was. */
class SxAlertComponent : public SxAlertFrame
{
public:
    SxAlertComponent (const juce::String& name, const juce::String& title, const juce::String& message,
                      SxControlChangedCallback* callback);
    /** A yes/no question: "Yes" on the right, "No" on the left. */
    static SxAlertComponent* makeQuestion (const juce::String& name, const juce::String& title,
                                           const juce::String& message, SxControlChangedCallback* callback);

    juce::Button& getDoneButton() noexcept;
    juce::Button* getNoButton() noexcept;
    /** The button that answered, or null before an answer. */
    juce::Button* pressedButton() const noexcept { return pressed; }
    /** True when the answer was "OK" or "Yes". */
    bool wasAccepted() const noexcept;

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    SxAlertPaintComponent& getMessage() noexcept { return message; }

    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&) override;
    void timerCallback (int timerId) override;

private:
    void answer (juce::Button* button);

    juce::ImageComponent icon;
    juce::Label titleLabel;
    SxAlertPaintComponent message;
    std::unique_ptr<SxLabelledImageButton> doneButton, noButton;
    juce::Button* pressed = nullptr;
};

/** The plug-in session's question when the user quits: "Apply", "Quit" or
    "Cancel". Apply reports the Apply button at once, Quit reports the Quit
    button after 300 ms, Cancel reports the alert after 300 ms; in every
    case the question slides away and is deleted after 600 ms. */
class SxPluginAlertComponent : public SxAlertFrame
{
public:
    SxPluginAlertComponent (const juce::String& name, const juce::String& title, const juce::String& message,
                            SxControlChangedCallback* callback);

    juce::Button& getApplyButton() noexcept;
    juce::Button& getQuitButton() noexcept;
    juce::Button& getCancelButton() noexcept;

    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;

private:
    juce::ImageComponent icon;
    juce::Label titleLabel, messageLabel;
    std::unique_ptr<SxLabelledImageButton> applyButton, quitButton, cancelButton;
    juce::Component* pendingReport = nullptr;
};
