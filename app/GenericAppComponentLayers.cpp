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
            stopTimer (timerId);
            GenericAppComponent::initialisationComplete();
            break;
        case projectSaveTimerId:
            // The project save activity joins here with project files.
            stopTimer (timerId);
            break;
        default:
            GenericAppComponent::timerCallback (timerId);
            break;
    }
}
