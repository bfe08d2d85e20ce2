#pragma once

namespace juce
{
class Component;
}

/** Told by a modal child when the user clicked outside it. */
class SxModelInputCallback
{
public:
    virtual ~SxModelInputCallback() = default;

    virtual void modelInputReceived (juce::Component* source) {}
};
