/*
 * Moves a viewport by pointer drags, by coasting after a release and by timed glides. The mouse
 * handlers turn events into pixel movement and a speed; mouseUp hands that speed to one timer,
 * scrollTo starts the other, and timerCallback feeds both with measured time. In drag mode a press
 * ends both motions, and a new glide ends coasting. The timers share lastTick, so it has to be set
 * before either one starts.
 */
#include "ui/SxScroller.h"

#include "ui/Ease.h"

#include <cmath>

SxScroller::SxScroller (const juce::String& name)
    : juce::Viewport (name), clock ([] { return juce::Time::getMillisecondCounter(); })
{
    setLookAndFeel (&lookAndFeel);
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (200, 200, 200));
    // The viewport's own drag scrolling stays off so that it cannot move the view a second time
    // beside the handlers below.
    setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    // The content's own mouse events come here too, for drag-to-scroll.
    addMouseListener (this, true);
}

SxScroller::~SxScroller()
{
    removeMouseListener (this);
    // The look-and-feel is a member and is destroyed before the Viewport base, so it has to be
    // detached here.
    setLookAndFeel (nullptr);
}

void SxScroller::setClock (Clock newClock)
{
    // An empty function is ignored, which keeps clock callable at all times.
    if (newClock)
        clock = std::move (newClock);
}

void SxScroller::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (callback != nullptr)
        callback->scrollerVisibleAreaChanged (this, newVisibleArea);
}

double SxScroller::axisPosition (const juce::MouseEvent& e) const
{
    // Events can come from nested content that moves as the view scrolls; viewport coordinates
    // give a steady reference.
    const auto p = e.getEventRelativeTo (const_cast<SxScroller*> (this)).position;
    return scrollHorizontally ? (double) p.x : (double) p.y;
}

void SxScroller::moveBy (double pixels)
{
    // Views move by whole pixels, so the rest is carried over: three moves of 0.4 add up to 1.2,
    // which moves 1 px and keeps 0.2. Truncation treats both directions alike.
    pendingFraction += pixels;
    const int whole = (int) std::trunc (pendingFraction);
    if (whole == 0)
        return;

    pendingFraction -= whole;
    const auto position = getViewPosition();
    setViewPosition (scrollHorizontally ? position.withX (position.x + whole) : position.withY (position.y + whole));
}

void SxScroller::mouseDown (const juce::MouseEvent& e)
{
    if (! dragToScroll)
        return;

    stopTimer (inertiaTimer);
    stopTimer (scrollToTimer);
    speed = 0.0;
    pendingFraction = 0.0;
    lastAxis = axisPosition (e);
    lastEventTime = e.eventTime;
}

void SxScroller::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragToScroll)
        return;

    const double axis = axisPosition (e);
    const double movement = axis - lastAxis;
    // Two events can bear the same time stamp; the 1-ms minimum prevents a division by zero.
    const double interval = std::max (1.0, (double) (e.eventTime - lastEventTime).inMilliseconds());
    lastAxis = axis;
    lastEventTime = e.eventTime;

    if (movement == 0.0)
        return;

    // The content follows the pointer, so the view moves the other way.
    direction = movement > 0.0 ? -1 : 1;
    // Dragging 12 px right in 16 ms gives 0.75 px/ms, direction -1 and a view position 12 px
    // smaller.
    speed = std::abs (movement) / interval;
    moveBy (-movement);
}

void SxScroller::mouseUp (const juce::MouseEvent& e)
{
    if (! dragToScroll)
        return;

    // A pause before the release means the drag had come to rest.
    if ((e.eventTime - lastEventTime).inMilliseconds() > 100)
        speed = 0.0;

    if (speed > coastThreshold)
    {
        lastTick = clock();
        startTimer (inertiaTimer, tickMs);
    }
    else
        speed = 0.0;
}

void SxScroller::advanceInertia (int elapsedMs)
{
    // From 1.0 px/ms one tick leaves 0.93. Below about 0.071 the fixed 0.005 is the larger loss,
    // so the speed reaches zero instead of shrinking forever.
    speed -= std::max (speed * 0.07, 0.005);

    if (speed <= 0.0)
    {
        speed = 0.0;
        stopTimer (inertiaTimer);
        return;
    }

    moveBy (direction * speed * std::max (0, elapsedMs));
}

bool SxScroller::scrollTo (juce::Point<int> position, bool keepX, bool keepY)
{
    const auto start = getViewPosition();
    const juce::Point<int> target (keepX ? start.x : position.x, keepY ? start.y : position.y);

    if (target == start)
        return false;

    stopTimer (inertiaTimer);
    glideStart = start;
    glideChange = target - start;
    glideElapsed = 0;
    lastTick = clock();
    startTimer (scrollToTimer, tickMs);
    return true;
}

void SxScroller::advanceScrollTo (int elapsedMs)
{
    // The cap ends the curve exactly at its duration: with 30-ms ticks the 14th step would be 420
    // and becomes 400.
    glideElapsed = std::min (scrollToMs, glideElapsed + std::max (0, elapsedMs));
    const auto t = (float) glideElapsed;
    const auto x = ease (t, (float) glideStart.x, (float) glideChange.x, (float) scrollToMs, EaseType::sineOut);
    const auto y = ease (t, (float) glideStart.y, (float) glideChange.y, (float) scrollToMs, EaseType::sineOut);
    setViewPosition (juce::roundToInt (x), juce::roundToInt (y));

    if (glideElapsed >= scrollToMs)
        stopTimer (scrollToTimer);
}

void SxScroller::timerCallback (int timerId)
{
    const auto now = clock();
    // Unsigned subtraction stays right when the millisecond counter wraps round, and the 1000-ms
    // cap limits the jump after a stall.
    const int elapsed = (int) std::min<juce::uint32> (now - lastTick, 1000u);
    lastTick = now;

    if (timerId == inertiaTimer)
        advanceInertia (elapsed);
    else if (timerId == scrollToTimer)
        advanceScrollTo (elapsed);
}
