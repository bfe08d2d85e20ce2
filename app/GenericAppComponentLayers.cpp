/*
 * Base start-up runs once, when the start-up timer first ticks; other timer ids go on to the base
 * class.
 */
#include "app/GenericAppComponentLayers.h"

void GenericAppComponentLayers::initialisationComplete()
{
    startTimer (initialisationTimerId, initialisationDelayMs);
}

void GenericAppComponentLayers::timerCallback (int timerId)
{
    switch (timerId)
    {
        case initialisationTimerId:
            // JUCE timers repeat until stopped.
            stopTimer (timerId);
            GenericAppComponent::initialisationComplete();
            break;
        default:
            GenericAppComponent::timerCallback (timerId);
            break;
    }
}
