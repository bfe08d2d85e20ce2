/*
 * Tracks which host is current, which pieces it has to delete, and whether alerts may sound.
 * showModalPanel and dismissModalPanel are used in pairs, and JUCE's own count of modal components
 * decides when the controls come back.
 */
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
    // Comes before the deletions: a piece that ends its modal state while being destroyed would
    // otherwise call into this half-destroyed host, whose overrides are already gone.
    if (currentHost == this)
        currentHost = nullptr;

    // Pieces still showing would otherwise outlive the component they sit
    // in, with their timers and posted messages still pointing at it.
    for (auto& piece : adoptedPieces)
        delete piece.getComponent();
}

void SxModalHost::adoptPiece (juce::Component* piece)
{
    if (piece == nullptr)
        return;

    // Drops dead entries and an earlier entry for this piece, so adopting twice keeps one.
    adoptedPieces.removeIf ([piece] (auto& p) { return p == nullptr || p == piece; });
    adoptedPieces.add (piece);
}

juce::Array<juce::Component*> SxModalHost::getAdoptedPieces() const
{
    juce::Array<juce::Component*> alive;
    for (auto& piece : adoptedPieces)
        if (piece != nullptr)
            alive.add (piece.getComponent());
    return alive;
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
