/*
 * Overrides JUCE's modal alert; without a modelInputCallback an outside click does nothing.
 */
#include "ui/SxComponent.h"

SxComponent::SxComponent (const juce::String& name)
{
    setName (name);
}

void SxComponent::inputAttemptWhenModal()
{
    if (modelInputCallback != nullptr)
        modelInputCallback->modelInputReceived (this);
}
