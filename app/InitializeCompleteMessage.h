#pragma once

#include <juce_events/juce_events.h>

/** Posted once at the end of start-up; its delivery runs the second
    initialisation phase, after the window has been shown. */
class InitializeCompleteMessage : public juce::CallbackMessage
{
public:
    InitializeCompleteMessage() = default;
    void messageCallback() override;
};
