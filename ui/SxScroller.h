#pragma once

#include "ui/SxScrollerCallback.h"
#include "ui/SxScrollerLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A viewport with the toolkit's thumb-only scroll bars that reports every
    change of its visible area to a callback.

    With drag-to-scroll a drag anywhere on the content scrolls it along one
    axis (vertical unless set horizontal); released faster than 0.07 px/ms
    it coasts on, slowing by 7 % (at least 0.005 px/ms) each 30-ms tick.
    scrollTo glides to a position over 400 ms (sine out). */
class SxScroller : public juce::Viewport,
                   public juce::MultiTimer
{
public:
    enum TimerIds
    {
        inertiaTimer = 100,
        scrollToTimer = 1000
    };

    static constexpr double coastThreshold = 0.07; // px per ms
    static constexpr int tickMs = 30;
    static constexpr int scrollToMs = 400;

    using Clock = std::function<juce::uint32()>;

    explicit SxScroller (const juce::String& name);
    ~SxScroller() override;

    void setScrollerCallback (SxScrollerCallback* newCallback) noexcept { callback = newCallback; }
    void setDragToScroll (bool shouldDrag) noexcept { dragToScroll = shouldDrag; }
    bool isDragToScroll() const noexcept { return dragToScroll; }
    void setScrollsHorizontally (bool horizontal) noexcept { scrollHorizontally = horizontal; }

    /** Glides to the position; keepX / keepY leave that coordinate as it is.
        False when there is nothing to move. */
    bool scrollTo (juce::Point<int> position, bool keepX, bool keepY);

    /** The coasting speed in px/ms (0 when still). */
    double getInertiaSpeed() const noexcept { return speed; }
    bool isCoasting() const noexcept { return isTimerRunning (inertiaTimer); }
    bool isGliding() const noexcept { return isTimerRunning (scrollToTimer); }

    /** One coasting step of the given length, as the timer does. */
    void advanceInertia (int elapsedMs);
    /** One step of the glide, as the timer does. */
    void advanceScrollTo (int elapsedMs);

    void setClock (Clock newClock);

    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerId) override;

private:
    double axisPosition (const juce::MouseEvent&) const;
    void moveBy (double pixels);

    SxScrollerLookAndFeel lookAndFeel;
    SxScrollerCallback* callback = nullptr;
    Clock clock;
    bool dragToScroll = false;
    bool scrollHorizontally = false;

    double lastAxis = 0.0;
    juce::Time lastEventTime;
    int direction = 0;   // +1 or -1: the way the view moves
    double speed = 0.0;  // px per ms
    double pendingFraction = 0.0;
    juce::uint32 lastTick = 0;

    juce::Point<int> glideStart, glideChange;
    int glideElapsed = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScroller)
};
