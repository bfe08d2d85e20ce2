#pragma once

#include "app/SxUndo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GenericAppComponent;
class Layer;
class LayerManager;

/** One group of effects the user picks from; this program has one. */
struct EffectCategory
{
    juce::String name;
    juce::Image icon;
    /** Registered prototypes (the registry owns them). */
    juce::Array<Layer*> effects;
};

namespace quillet::app
{
/** The effect categories, the stack's current effect and its undo: each
    undo record is the current effect's settings, never pixels, so stepping
    is a settings load and a new preview. */
class EffectFlow
{
public:
    explicit EffectFlow (GenericAppComponent& window);
    ~EffectFlow();

    /** The category to add the product's effects to, made when there is none;
        named by the product, with the program's icon. */
    EffectCategory& categoryForRegistering();
    /** Selects the first category of that name (ignoring case; position 0
        when none matches) and its effect at effectIndex. */
    void selectCategory (const juce::String& name, int effectIndex, bool render);
    /** Makes the selected category's effect at index the stack's effect
        layer and shows its controls; nothing when it already is. */
    void selectEffect (int index, bool render);
    /** The selected category's effect of that type name; -1 when none is. */
    int findEffect (const juce::String& typeName) const;
    /** Picks an effect of the category at random, shuffles every layer and renders. */
    void randomize();
    /** The category the user worked in last time, by its place in the list. */
    void selectLastCategory();
    /** Takes every effect's pages and tools down and gives the effects
        back to the registry, so nothing there points at the window. */
    void releaseEffects (LayerManager* layers);

    void pushUndo();
    void undo();
    void redo();
    /** The base state every undo comes back to. */
    void startUndoHistory();

    const juce::OwnedArray<EffectCategory>& getCategories() const noexcept { return categories; }
    int getSelectedCategoryIndex() const noexcept { return selectedCategory; }
    Layer* getCurrentEffect() const noexcept { return currentEffect; }
    const SxUndo& getUndoStore() const noexcept { return undoStore; }

private:
    /** Puts a recorded state back into the current effect and renders. */
    void restoreUndoState (const SxPropertySet& state);
    /** The effect's settings changed as a whole: its controls follow and it renders. */
    void settingsReplaced();

    GenericAppComponent& window;
    juce::OwnedArray<EffectCategory> categories;
    int selectedCategory = -1;
    Layer* currentEffect = nullptr;
    SxUndo undoStore;
};
} // namespace quillet::app
