// The main component's undo: each recorded state is the current effect's
// settings, never pixels, so stepping is a settings load and a new preview.
#include "app/GenericAppComponent.h"

#include "layers/Layer.h"
#include "layers/LayerManager.h"


namespace
{
// This entry is stored among the effect's own settings, so that a restored state can name the
// effect it belongs to.
constexpr const char* currentEffectNameKey = "currentEffectName";
}

void GenericAppComponent::pushUndo()
{
    if (renderScheduler == nullptr || renderScheduler->getPreviewSource() == nullptr)
        return;

    // Without a current effect the pushed state stays empty, and restoreUndoState ignores a state
    // of size 0.
    SxPropertySet state;
    if (currentEffect != nullptr)
    {
        currentEffect->saveSettings (state, false, 0);
        state.setText (currentEffectNameKey, currentEffect->getTypeName());
    }
    undoStore.push (state);
    document.undoRecorded();
}

void GenericAppComponent::undo()
{
    if (renderScheduler == nullptr || renderScheduler->getPreviewSource() == nullptr)
        return;
    // A null state means there is nothing to step to, and the document stays as it is.
    if (const auto* state = undoStore.stepBack())
        restoreUndoState (*state);
}

void GenericAppComponent::redo()
{
    if (renderScheduler == nullptr || renderScheduler->getPreviewSource() == nullptr)
        return;
    if (const auto* state = undoStore.stepForward())
        restoreUndoState (*state);
}

void GenericAppComponent::restoreUndoState (const SxPropertySet& state)
{
    if (state.size() == 0)
        return;

    // The recorded type name is turned back into an index within the selected category: a match on
    // the third effect gives position 2.
    const auto effectName = state.getValue (currentEffectNameKey, {});
    int position = 0;
    if (const auto* category = effectCategories[selectedCategory])
        for (int i = 0; i < category->effects.size(); ++i)
            if (category->effects[i]->getTypeName() == effectName)
            {
                position = i;
                break;
            }
    // The running preview reads the effect's settings: let it end first.
    renderScheduler->waitForPreview();
    // The effect has to be selected before the settings are loaded, because currentEffect is what
    // receives them. Nothing here calls pushUndo, since stepping through the history must not add
    // to it.
    selectEffect (position, false);

    if (currentEffect != nullptr)
    {
        currentEffect->loadSettings (state, false);
        layerManager->markDirtyFrom (currentEffect, false);
        currentEffect->updateControls();
    }
    renderNow();
}
