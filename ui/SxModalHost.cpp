#include "ui/SxModalHost.h"

namespace
{
SxModalHost* currentHost = nullptr;
}

SxModalHost::SxModalHost()
{
    currentHost = this;
}

SxModalHost::~SxModalHost()
{
    if (currentHost == this)
        currentHost = nullptr;
}

SxModalHost* SxModalHost::getCurrent() noexcept
{
    return currentHost;
}

void SxModalHost::showModalPanel (juce::Component* panel, bool allowed)
{
    if (panel == nullptr)
        return;

    alertAllowed = allowed;
    panel->enterModalState (false, nullptr, false);
    disableControlsForModalPanel();
}

void SxModalHost::dismissModalPanel (juce::Component* panel)
{
    if (panel == nullptr)
        return;

    panel->exitModalState (0);

    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
    {
        alertAllowed = false;
        return;
    }

    alertAllowed = true;
    enableControlsAfterModalPanels();
}
