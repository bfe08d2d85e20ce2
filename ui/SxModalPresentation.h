#pragma once

#include "ui/EaseComponentAnimator.h"

#include <functional>

/** How dialogs and alerts come and go: added to the host component just
    above its top edge, slid down so that 24 px stay hidden, made modal with
    the alert sound allowed, and slid up again on closing.

    The piece owns one of these. Its end of the modal state is taken once,
    whatever calls it; while the piece's own slide runs, isAnimating() tells
    it to ignore clicks and keys. */
class SxModalPresentation : private juce::ChangeListener
{
public:
    SxModalPresentation (juce::Component& piece, int dropMs, int liftMs);
    ~SxModalPresentation() override;

    /** Adds the piece to the current host's component placed by the text,
        adopts it there, slides it down and makes it modal. False when there
        is no host component (the piece is then left alone). */
    bool present (const juce::String& boundsText);

    /** Slides the piece up; `whenUp` runs once the slide has ended (a later
        message, or at once for a piece that is not showing). */
    void lift (std::function<void()> whenUp = {});

    /** A text that pins the piece where it rests once the drop has ended,
        so that it follows later resizes of the host. */
    void setRestBoundsText (const juce::String& text) { restBoundsText = text; }

    /** Ends the piece's modal state through the host (once). */
    void endModalState();

    bool isAnimating() const noexcept { return animator.isAnimating(); }
    bool isModal() const noexcept { return modal; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }

    /** Distance kept hidden above the top edge at rest, and the extra lift
        beyond the piece's height when it leaves. */
    static constexpr int hiddenAtRest = 24;
    static constexpr int liftBeyond = 47;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::Component& piece;
    const int dropMs, liftMs;
    EaseComponentAnimator animator;
    std::function<void()> afterLift;
    juce::String restBoundsText;
    bool lifting = false;
    bool modal = false;
};
