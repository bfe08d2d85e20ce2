#pragma once

#include "ui/SxControlChangedCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The toolkit's call-out box: a dark rounded bubble pointing at an area,
    made modal through the modal host.

    A click outside it (or Escape) dismisses it: it leaves the modal state,
    hides, and tells its dismiss callback once, which then deletes it. While
    the host is busy with a modal operation of its own the box stays. With
    allowDocumentClicks set, clicks on the host's document view reach the
    view instead of dismissing the box (the colour picker's eyedropper). */
class SxCallOutBox : public juce::CallOutBox,
                     public SxControlChangedCallback
{
public:
    /** parent: where the box is placed, usually the main component; area is
        in its coordinates. Shows the box without an arrow when arrow is off. */
    SxCallOutBox (juce::Component& content, juce::Rectangle<int> area, juce::Component* parent, bool arrow = true);
    ~SxCallOutBox() override;

    /** Makes the box modal through the current modal host (alert sound off). */
    void showModally();
    /** The other end of showModally, for a box its owner closes: no
        dismissal is reported, and a modal box leaves through the host. */
    void endModally();

    /** Told once when the box is dismissed; not owned. */
    SxControlChangedCallback* dismissCallback = nullptr;
    bool allowDocumentClicks = false;
    float backgroundOpacity = 1.0f;

    bool wasDismissed() const noexcept { return dismissed; }
    juce::Component& getContent() noexcept { return content; }

    void inputAttemptWhenModal() override;
    /** JUCE's box takes every point of its outline; one told not to
        intercept clicks (a preview) lets the pointer through to what it covers. */
    bool hitTest (int x, int y) override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool canModalEventBeSentToComponent (const juce::Component* target) override;

    /** Content inside the box tells the box to close through this. */
    void controlChanged (juce::Component*) override { inputAttemptWhenModal(); }

private:
    class BoxLookAndFeel;

    juce::Component& content;
    bool dismissed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCallOutBox)
};
