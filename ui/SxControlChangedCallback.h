#pragma once

namespace juce
{
class Component;
}

/** Told by a control that the user changed it; the argument is the control. */
class SxControlChangedCallback
{
public:
    virtual ~SxControlChangedCallback() = default;

    virtual void controlChanged (juce::Component* control) = 0;
};
