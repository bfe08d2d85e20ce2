#pragma once

#include "app/GenericAppComponent.h"

/** The main component with a layer stack: it defers the last start-up phase
    by a one-shot timer so that the window is on screen before it runs. */
class GenericAppComponentLayers : public GenericAppComponent
{
public:
    static constexpr int initialisationDelayMs = 100;

    GenericAppComponentLayers() = default;

    void initialisationComplete() override;
    void timerCallback (int timerId) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponentLayers)
};
