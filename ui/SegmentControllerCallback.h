#pragma once

namespace juce
{
class Component;
}

/** Told by a segment bar that the user picked a segment. */
class SegmentControllerCallback
{
public:
    virtual ~SegmentControllerCallback() = default;

    virtual void segmentChanged (int index, juce::Component* bar) = 0;
};
