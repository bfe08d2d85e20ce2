#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class Component;
}

/** Told by a control that the user changed it; the argument is the control.

    Pieces that report later (alerts after their slide, posted messages) hold
    a juce::WeakReference to their callback, so a callback deleted in the
    meantime is simply not told. */
class SxControlChangedCallback
{
public:
    virtual ~SxControlChangedCallback() = default;

    virtual void controlChanged (juce::Component* control) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (SxControlChangedCallback)
};
