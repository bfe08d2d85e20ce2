// The main component as the host session's owner; the session itself is
// HostSession's.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"

bool GenericAppComponent::selectSessionEffect (const juce::String& typeName)
{
    // A negative index means the type name is unknown, and the current selection is then left
    // alone. Success also requires that a current effect exists after selecting.
    const int found = effects->findEffect (typeName);
    if (found >= 0)
        selectEffect (found, false);
    return found >= 0 && getCurrentEffect() != nullptr;
}

bool GenericAppComponent::prepareSessionDocument (bool withFirstRender)
{
    return withFirstRender ? prepareDocument (true) : documentFlow->installWorkingImage (true);
}

void GenericAppComponent::sessionSettingsLoaded (bool shown)
{
    // Needs a current effect, as it is used unchecked below. When the settings are not shown,
    // marking the layers dirty is all that happens. Otherwise the undo state is recorded last,
    // from the settings just loaded.
    layerManager->markDirtyFrom (getCurrentEffect(), false);
    if (! shown)
        return;
    getCurrentEffect()->updateControls();
    renderNow();
    pushUndo();
}

void GenericAppComponent::fitSessionDocument()
{
    if (documentView != nullptr)
        documentView->fit (false);
}

void GenericAppComponent::photosModeEntered()
{
    if (layout != nullptr)
        layout->replaceSaveButtonWithApply ("Apply your image back to Photos.");
    applyControlState();
}
