#include "ui/SxInputCloseComponent.h"

#include "ui/SxModalHost.h"

SxInputCloseComponent::SxInputCloseComponent (const juce::String& name) : SxComponent (name)
{
    if (auto* host = SxModalHost::getCurrent())
        host->showModalPanel (this, false);
}

void SxInputCloseComponent::inputAttemptWhenModal()
{
    // A second click may arrive before the deferred deletion has run.
    if (closing)
        return;

    closing = true;
    const SafePointer<SxInputCloseComponent> self (this);

    if (auto* host = SxModalHost::getCurrent())
        host->dismissModalPanel (this);

    if (self != nullptr && modelInputCallback != nullptr)
        modelInputCallback->modelInputReceived (this);

    // The owner may have deleted it already when told.
    if (self == nullptr)
        return;

    setVisible (false);
    juce::MessageManager::callAsync ([self] { delete self.getComponent(); });
}
