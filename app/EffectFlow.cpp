/*
 * Swaps the one current effect in the layer stack and keeps its undo history as settings records.
 * Choosing a category ends in selectEffect, which takes the old effect off the stack, puts the new
 * one on and builds its controls. Undo, redo and randomize pass through selectEffect too, so a
 * recorded effect name and its settings come back together. The effects are borrowed pointers, and
 * releaseEffects has to run while the window's panel and layers still exist.
 */
#include "app/EffectFlow.h"

#include "app/AppSettingsKeys.h"
#include "app/GenericAppComponent.h"
#include "app/MainLayout.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "ui/SxPanelImages.h"

namespace keys = quillet::app::settingsKeys;

namespace quillet::app
{
namespace
{
constexpr const char* currentEffectNameKey = "currentEffectName";
}

EffectFlow::EffectFlow (GenericAppComponent& windowToUse) : window (windowToUse) {}

EffectFlow::~EffectFlow() = default;

EffectCategory& EffectFlow::categoryForRegistering()
{
    // Before any selection the index is -1 and is read as 0. The array gives null for a place it
    // lacks, so an empty list leads on to a new category.
    if (auto* category = categories[juce::jmax (0, selectedCategory)])
        return *category;
    auto* category = categories.add (new EffectCategory());
    category->name = window.getProductName();
    category->icon = SxPanelImages::applicationIcon().rescaled (128, 128, juce::Graphics::highResamplingQuality);
    return *category;
}

void EffectFlow::selectLastCategory()
{
    const auto* settings = window.getSettings();
    // A remembered place that the list lacks gives null, then an empty name, and selectCategory
    // falls back to place 0.
    const auto* category = categories[settings != nullptr ? settings->getIntValue (keys::lastCategory, 0) : 0];
    selectCategory (category != nullptr ? category->name : juce::String(), 0, false);
}

void EffectFlow::selectCategory (const juce::String& name, int effectIndex, bool render)
{
    int index = 0;
    for (int i = 0; i < categories.size(); ++i)
        if (categories[i]->name.equalsIgnoreCase (name))
        {
            index = i;
            break;
        }
    // Naming the category already selected ends here, whatever effectIndex says; the starting
    // value of -1 lets the very first selection through.
    if (index == selectedCategory || categories[index] == nullptr)
        return;

    selectedCategory = index;
    if (auto* settings = window.getSettings())
        settings->setValue (keys::lastCategory, index);
    selectEffect (effectIndex, render);
}

void EffectFlow::selectEffect (int index, bool render)
{
    auto* category = categories[selectedCategory];
    auto* effect = category != nullptr ? category->effects[index] : nullptr;
    if (effect == nullptr || effect == currentEffect)
        return;

    auto& layers = window.getLayerManager();
    auto* layout = window.getLayout();
    if (currentEffect != nullptr)
    {
        // The panel has to forget the pages before destroyControls takes them down.
        if (layout != nullptr)
            layout->getEffectPanel().clearLayer();
        currentEffect->destroyControls();
        layers.removeLayer (currentEffect);
    }
    window.setCurrentTool (nullptr);
    effect->callback = &window;
    layers.appendLayer (effect);
    currentEffect = effect;
    layers.selectLayer (effect, true);
    layers.markDirtyFrom (effect, render);
    // During a replay or without a layout the effect works with no controls. Choosing it again
    // returns early above, so the layout has to exist before the first selection for the pages to
    // appear.
    if (window.getHostSession().isReplayRunning() || layout == nullptr)
        return;

    effect->createControls();
    effect->createTools();
    layout->getEffectPanel().showLayer (*effect);
    layout->getToolTabs().rebuildTools (true, true);
    window.applyControlState();
}

int EffectFlow::findEffect (const juce::String& typeName) const
{
    if (const auto* category = categories[selectedCategory])
        for (int i = 0; i < category->effects.size(); ++i)
            if (category->effects[i]->getTypeName() == typeName)
                return i;
    return -1;
}

void EffectFlow::randomize()
{
    if (! window.isImageLoaded() || window.isRendering() || categories[selectedCategory] == nullptr)
        return;
    const auto& effects = categories[selectedCategory]->effects;
    if (effects.isEmpty())
        return;
    // With three effects this draws 0, 1 or 2. Drawing the current one leaves the stack alone, and
    // only the settings are shuffled.
    selectEffect (juce::Random::getSystemRandom().nextInt (effects.size()), false);
    window.getLayerManager().randomize();
    window.getLayerManager().markAllDirty();
    if (currentEffect != nullptr)
        currentEffect->updateControls();
    window.renderNow();
    // Recorded last, so that the record holds the shuffled settings and the drawn effect's name.
    window.pushUndo();
}

void EffectFlow::releaseEffects (LayerManager* layers)
{
    if (auto* layout = window.getLayout())
        layout->getEffectPanel().clearLayer();
    for (auto* category : categories)
        for (auto* effect : category->effects)
        {
            effect->destroyControls();
            if (layers != nullptr)
                layers->removeLayer (effect);
            effect->callback = nullptr;
            // Comes last for each effect: its controls, its place on the stack and its callback
            // are already gone.
            LayerRegistry::effects().unregisterPrototype (effect);
        }
    categories.clear();
    currentEffect = nullptr;
}

void EffectFlow::pushUndo()
{
    if (window.getStackInputImage() == nullptr)
        return;
    SxPropertySet state;
    if (currentEffect != nullptr)
    {
        currentEffect->saveSettings (state, false, 0);
        state.setText (currentEffectNameKey, currentEffect->getTypeName());
    }
    // With no current effect an empty record goes in and still counts; restoreUndoState passes
    // over a record of size 0.
    undoStore.push (state);
    window.getDocumentState().undoRecorded();
}

void EffectFlow::undo()
{
    if (window.getStackInputImage() == nullptr)
        return;
    if (const auto* state = undoStore.stepBack())
        restoreUndoState (*state);
}

void EffectFlow::redo()
{
    if (window.getStackInputImage() == nullptr)
        return;
    if (const auto* state = undoStore.stepForward())
        restoreUndoState (*state);
}

void EffectFlow::startUndoHistory()
{
    undoStore.resetUndo();
    window.pushUndo();
}

void EffectFlow::restoreUndoState (const SxPropertySet& state)
{
    if (state.size() == 0)
        return;
    // A type name the category lacks gives -1, which becomes 0, so the first effect takes the
    // recorded settings.
    const int position = juce::jmax (0, findEffect (state.getValue (currentEffectNameKey, {})));
    // The running preview reads the effect's settings: let it end first.
    window.getRenderScheduler().waitForPreview();
    selectEffect (position, false);
    if (currentEffect != nullptr)
    {
        currentEffect->loadSettings (state, false);
        settingsReplaced();
    }
    window.renderNow();
}

void EffectFlow::settingsReplaced()
{
    // Marks without rendering, since restoreUndoState renders once afterwards. It needs a current
    // effect, which that caller checks.
    window.getLayerManager().markDirtyFrom (currentEffect, false);
    currentEffect->updateControls();
}
} // namespace quillet::app
