#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

/** A pressed pointer as the view records it, in view coordinates. */
struct SxToolPointer
{
    juce::Point<float> position;
    juce::Point<float> pressPosition;
};

/** One press, drag or release as a tool sees it: plain data, so that the
    gestures can be driven without a window (X11 delivers one pointer; two
    pointers happen only in tests). Positions are view coordinates. */
struct SxToolEvent
{
    juce::Point<float> position;
    /** Where the event's own pointer was pressed. */
    juce::Point<float> pressPosition;
    /** The event's pointer among the pressed ones (0 is the first pressed). */
    int pointerIndex = 0;
    int clickCount = 1;
    /** Pen pressure 0..1; 1 when the device reports none (a mouse). */
    float pressure = 1.0f;
    /** The pointers pressed once the view has recorded this event (a release
        is already removed). */
    juce::Array<SxToolPointer> pressedPointers;

    int numPressed() const noexcept { return pressedPointers.size(); }

    /** The pressure to use: JUCE reports a mouse as 0 and only a valid
        reading means something. */
    static float usablePressure (bool isValid, float reading)
    {
        if (! isValid || ! std::isfinite (reading))
            return 1.0f;
        return juce::jlimit (0.0f, 1.0f, reading);
    }
};
