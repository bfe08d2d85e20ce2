// The main component as the host session's owner; the session itself is
// HostSession's.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"

bool GenericAppComponent::selectSessionEffect (const juce::String& typeName)
{
    const auto* category = effectCategories[selectedCategory];
    for (int i = 0; category != nullptr && i < category->effects.size(); ++i)
        if (category->effects[i]->getTypeName() == typeName)
        {
            selectEffect (i, false);
            return currentEffect != nullptr;
        }
    return false;
}

bool GenericAppComponent::prepareSessionDocument (bool withFirstRender)
{
    return withFirstRender ? prepareDocument (true) : documentFlow->installWorkingImage (true);
}

void GenericAppComponent::sessionSettingsLoaded (bool shown)
{
    layerManager->markDirtyFrom (currentEffect, false);
    if (! shown)
        return;
    currentEffect->updateControls();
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
