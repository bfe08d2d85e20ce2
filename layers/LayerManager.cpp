/*
 * Keeps a bottom-to-top list of layers and renders it into one picture: the source image sits at
 * index 0, and the entries above it build on the output below them. A change marks layers dirty
 * and may ask the owner for a render; render then walks the list upwards, handing one context from
 * layer to layer. Entries carry an ownership flag, because a registered prototype can sit in the
 * list without belonging to it. The stack can be written to a dictionary and rebuilt from it. A
 * full-size pass swaps the source first and must end with swapSourcesBack.
 */
#include "layers/LayerManager.h"

#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerDictionary.h"
#include "layers/LayerKeys.h"
#include "layers/LayerManagerCallback.h"
#include "layers/LayerRegistry.h"
#include "layers/StaticImageLayer.h"

namespace
{
    /** layer and every sub-layer below it, depth first. */
    template <typename Visit>
    void forLayerAndSubLayers (Layer* layer, Visit&& visit)
    {
        visit (layer);
        for (auto* subLayer : layer->subLayers)
            forLayerAndSubLayers (subLayer, visit);
    }

    // List positions exist for top-level entries only, so a sub-layer is mapped to the outermost
    // layer that holds it. Null gives null.
    const Layer* topLevelAncestor (const Layer* layer)
    {
        while (layer != nullptr && layer->parent != nullptr)
            layer = layer->parent;
        return layer;
    }
}

LayerManager::LayerManager (LayerManagerCallback* ownerCallback)
    : owner (ownerCallback)
{
}

LayerManager::~LayerManager()
{
    // Top first: no layer outlives the one it takes its input from.
    while (! layers.empty())
        discardEntryAt ((int) layers.size() - 1);
}

//==============================================================================
// The list

void LayerManager::insertEntry (Layer* layer, int index)
{
    // A second entry for the same object would lead to a second delete, so duplicates are refused.
    // Ownership passes to the stack only when the layer is really inserted.
    if (layer == nullptr || find (layer) >= 0)
        return;

    // Decided once, at insertion: objects known to the registry are not deleted by the stack, all
    // others are.
    const bool owned = ! LayerRegistry::isRegisteredPrototype (layer);
    layer->manager = this;
    layers.insert (layers.begin() + juce::jlimit (0, (int) layers.size(), index), { layer, owned });
}

void LayerManager::discardEntryAt (int index)
{
    // A copy, since erase invalidates the element. Erasing first also means the list no longer
    // points at the layer while its destructor runs.
    const auto entry = layers[(size_t) index];
    layers.erase (layers.begin() + index);

    if (entry.owned)
    {
        delete entry.layer;
        return;
    }

    // A registered prototype belongs to its registry: it only leaves the stack.
    entry.layer->manager = nullptr;
    // With manager null, restoredLayerFor can hand this object out again, so it leaves without its
    // old selection.
    entry.layer->setSelected (false);
}

void LayerManager::addLayer (Layer* layer)
{
    // The new layer goes directly above the selected one, or on top when nothing is selected. With
    // source, A, B and A selected (index 1), it lands at index 2 and B moves to 3. A selected
    // sub-layer counts as its top-level ancestor.
    int position = (int) layers.size();
    if (const auto* selectedTopLevel = topLevelAncestor (getSelectedLayer()))
        if (const int selectedPosition = find (selectedTopLevel); selectedPosition >= 0)
            position = selectedPosition + 1;

    insertEntry (layer, position);
}

void LayerManager::appendLayer (Layer* layer)
{
    insertEntry (layer, (int) layers.size());
}

void LayerManager::insertLayerAt (Layer* layer, int index)
{
    insertEntry (layer, index);
}

void LayerManager::insertLayerBefore (Layer* layer, const Layer* other)
{
    // When other is not a top-level entry, the layer goes on top.
    const int position = find (other);
    insertEntry (layer, position >= 0 ? position : (int) layers.size());
}

void LayerManager::removeLayer (Layer* layer)
{
    const int position = find (layer);
    if (position < 0)
        return;

    // After the erase, the entry that was above the removed layer has its old position, so marking
    // starts at position itself. Removing index 1 of four entries marks the dependent ones among
    // the new indices 1 and 2. No render is requested here.
    discardEntryAt (position);
    markDependentsDirtyDownTo (position);
}

void LayerManager::clear()
{
    // The bottom entry stays, so a restored stack keeps its source image.
    while (layers.size() > 1)
        discardEntryAt ((int) layers.size() - 1);
}

juce::Array<Layer*> LayerManager::getLayers() const
{
    juce::Array<Layer*> result;
    for (const auto& e : layers)
        result.add (e.layer);
    return result;
}

int LayerManager::find (const Layer* layer) const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].layer == layer)
            return (int) i;
    return -1;
}

int LayerManager::indexOfTopLevel (const Layer* layer) const
{
    return layer != nullptr ? find (topLevelAncestor (layer)) : -1;
}

StaticImageLayer* LayerManager::getSourceLayer() const
{
    // Null for an empty stack, and also when the bottom entry is of another class.
    return layers.empty() ? nullptr : dynamic_cast<StaticImageLayer*> (layers.front().layer);
}

//==============================================================================
// Broadcasts

void LayerManager::broadcast (void (Layer::*operation)())
{
    // The member pointer still dispatches virtually, so overrides run. Top-level entries alone are
    // called; passing a call on to sub-layers is up to the layer.
    for (const auto& e : layers)
        (e.layer->*operation)();
}

void LayerManager::onRandomizeCommand() { broadcast (&Layer::onRandomizeCommand); }
void LayerManager::randomize() { broadcast (&Layer::randomize); }
void LayerManager::randomizeAll() { broadcast (&Layer::randomizeAll); }
void LayerManager::sourceSizeChanged() { broadcast (&Layer::sourceSizeChanged); }
void LayerManager::sourceReplaced() { broadcast (&Layer::sourceReplaced); }

//==============================================================================
// Selection

void LayerManager::selectLayer (Layer* layer, bool exclusive)
{
    if (exclusive)
    {
        // Sub-layers are included at every depth, so at most one layer remains selected. A null
        // layer clears the whole selection.
        for (const auto& e : layers)
            forLayerAndSubLayers (e.layer, [layer] (Layer* l) { l->setSelected (l == layer); });
    }
    else if (layer != nullptr)
    {
        layer->setSelected (true);
    }

    if (owner != nullptr)
        owner->selectionChanged();
}

void LayerManager::deselect (Layer* layer, bool others)
{
    if (! others)
    {
        if (layer != nullptr)
            layer->setSelected (false);
        return;
    }

    // Works on top-level entries only: the selection of sub-layers is left as it is. Unlike
    // selectLayer, this does not notify the owner.
    for (const auto& e : layers)
        if (e.layer != layer)
            e.layer->setSelected (false);
}

Layer* LayerManager::getSelectedLayer() const
{
    // The lowest selected layer wins, and an entry is tested before its own sub-layers. The search
    // goes one level deep.
    for (const auto& e : layers)
    {
        if (e.layer->isSelected())
            return e.layer;
        for (auto* subLayer : e.layer->subLayers)
            if (subLayer->isSelected())
                return subLayer;
    }
    return nullptr;
}

int LayerManager::getSelectedIndex() const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].layer->isSelected())
            return (int) i;
    // Index 0 stands both for a selected bottom entry and for no selected top-level entry; a
    // selected sub-layer is not reported here.
    return 0;
}

juce::Array<Layer*> LayerManager::getSelectedLayers() const
{
    juce::Array<Layer*> result;
    for (const auto& e : layers)
        if (e.layer->isSelected())
            result.add (e.layer);
    return result;
}

SxLayerPanelCallback* LayerManager::getSoleSelectedPanel() const
{
    const auto selected = getSelectedLayers();
    return selected.size() == 1 ? selected.getFirst() : nullptr;
}

Layer* LayerManager::findBottomLayer() const
{
    // Starts above the source, which keeps index 0 whatever it answers.
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i].layer->wantsBottomPosition())
            return layers[i].layer;
    return nullptr;
}

void LayerManager::moveBottomLayer()
{
    const int position = find (findBottomLayer());
    // Covers both -1 (no such layer) and 1 (already directly above the source). Otherwise source,
    // A, B, W becomes source, W, A, B.
    if (position <= 1)
        return;

    const auto entry = layers[(size_t) position];
    layers.erase (layers.begin() + position);
    layers.insert (layers.begin() + 1, entry);
}

bool LayerManager::hasVisibleLayerAbove (const Layer* layer) const
{
    const int position = indexOfTopLevel (layer);
    if (position < 0)
        return false;

    for (size_t i = (size_t) position + 1; i < layers.size(); ++i)
        if (layers[i].layer->isVisible())
            return true;
    return false;
}

//==============================================================================
// Dirty marks

void LayerManager::markAllDirty()
{
    for (const auto& e : layers)
        e.layer->setDirty (true);
}

void LayerManager::markDependentsDirtyDownTo (int position)
{
    // The entry at position is included. Layers that do not depend on what lies below keep their
    // cached result.
    for (int i = (int) layers.size() - 1; i >= juce::jmax (0, position); --i)
        if (layers[(size_t) i].layer->dependsOnBelow)
            layers[(size_t) i].layer->setDirty (true);
}

void LayerManager::markDirtyFrom (Layer* layer, bool render)
{
    if (layer == nullptr)
        return;

    if (const int position = indexOfTopLevel (layer); position >= 0)
        markDependentsDirtyDownTo (position + 1);
    // The layer itself is marked whatever its dependsOnBelow says, because its own settings
    // changed.
    layer->setDirty (true);

    if (render)
        requestRender();
}

bool LayerManager::markDirtyAbove (Layer* layer, bool render)
{
    bool anyDirty = false;

    if (const int position = indexOfTopLevel (layer); position >= 0)
    {
        markDependentsDirtyDownTo (position + 1);
        // Entries that were already dirty count too, not just those marked by this call.
        for (size_t i = (size_t) position + 1; i < layers.size(); ++i)
            anyDirty = anyDirty || layers[i].layer->isDirty();
    }

    if (render)
        requestRender();
    return anyDirty;
}

//==============================================================================
// Rendering

void LayerManager::requestRender()
{
    if (owner != nullptr)
        owner->render (true, std::nullopt);
}

void LayerManager::setRenderRequest (const RenderContext& context)
{
    // A newer request replaces one not yet picked up. The lock keeps render from reading the
    // pointer while it is being exchanged.
    const juce::ScopedLock sl (pendingRequestLock);
    pendingRequest = std::make_unique<RenderContext> (context);
}

SxImageRgbaBytes* LayerManager::render (const InclusiveRect* region, bool passedFlag, bool detach)
{
    if (layers.empty())
        return nullptr;

    RenderContext context;
    context.scale = owner != nullptr ? owner->getScale() : 1.0f;
    context.final = fullSize;
    context.passedFlag = passedFlag;
    {
        // A pending request replaces the whole context built above, scale, final and passedFlag
        // included, and is used for one render only. The region argument is applied afterwards, so
        // it wins over the region in the request.
        const juce::ScopedLock sl (pendingRequestLock);
        if (pendingRequest != nullptr)
            context = *pendingRequest;
        pendingRequest.reset();
    }

    if (region != nullptr)
        context.region = *region;
    if (const auto* source = getSourceLayer(); source != nullptr && source->getPhoto() != nullptr)
        context.region = context.regionWithin (source->getPhoto()->width, source->getPhoto()->height);

    // The bottom layer is rendered whether or not it is visible. Its output stays available as
    // baseImage while image moves up the stack.
    auto* base = layers.front().layer;
    base->context = context;
    SxImageRgbaBytes* top = base->getRenderedImage (&context);
    context.image = top;
    context.baseImage = top;

    // A full-size render keeps at most two full-size results alive: once a
    // layer has produced its result, the one it read is no longer needed.
    const bool releaseConsumedResults = context.final && layers.size() >= 3;
    Layer* producer = nullptr;

    for (size_t i = 1; i < layers.size(); ++i)
    {
        auto* layer = layers[i].layer;
        // Stored before the visibility test, so skipped layers know the current context as well. A
        // skipped layer leaves context.image alone, and the next one reads the output of the
        // nearest layer below that produced one.
        layer->context = context;
        if (! layer->isVisible() && ! layer->rendersWhenHidden())
            continue;

        auto* output = layer->getRenderedImage (&context);
        if (output == nullptr)
            continue;

        // With entries 0 to 3, the result of 1 is freed once 2 has rendered, and that of 2 once 3
        // has. The comparison with output protects a layer that hands its input through: the image
        // it returned is still in use.
        if (releaseConsumedResults && i >= 2 && producer != nullptr && ! producer->hasSecondPass()
            && producer->resultImage != output)
            producer->releaseResultImage();

        producer = layer;
        top = output;
        context.image = output;
    }

    if (! detach || top == nullptr)
        return top;

    // The caller receives an image it must release. When the top producer owns it, the reference
    // is moved and the field cleared, which avoids a full copy; the bottom layer's image or one
    // handed through from below is copied instead.
    if (producer != nullptr && producer->resultImage == top)
    {
        producer->resultImage = nullptr;
        return top;
    }
    return new SxImageRgbaBytes (*top);
}

//==============================================================================
// Swapping the source for a full-size render

bool LayerManager::swapSourcesToFullSize (SxImageRgbaBytes* fullSizeInput)
{
    auto* source = getSourceLayer();
    // A second swap is refused, as it would overwrite previewSource with the full-size image and
    // lose the way back.
    if (source == nullptr || fullSizeInput == nullptr || swappedSources)
        return false;

    previewSource = source->getPhoto();
    source->setPhoto (fullSizeInput);
    swappedSources = true;

    // The layers are told after the new photo is in place. The swap leaves fullSize alone, the
    // member render takes context.final from.
    for (const auto& e : layers)
        e.layer->sourcesSwapped (fullSizeInput, true);
    markAllDirty();
    return true;
}

void LayerManager::swapSourcesBack()
{
    if (! swappedSources)
        return;

    if (auto* source = getSourceLayer())
        source->setPhoto (previewSource);

    for (const auto& e : layers)
    {
        e.layer->sourcesSwapped (previewSource, false);
        // Full-size results are of no use to previews; free them now.
        if (e.layer != layers.front().layer)
            e.layer->releaseResultImage();
    }
    markAllDirty();
    // The state is reset last, because the loop above still passes previewSource to the layers.
    swappedSources = false;
    previewSource = nullptr;
}

//==============================================================================
// The stack dictionary

bool LayerManager::saveStack (SxPropertySet& set, bool nested) const
{
    bool allWritten = true;
    // The source is not stored, so numbering starts at 1: four entries give a count of 3 and the
    // keys ClassName1 to ClassName3. An empty stack gives 0, not -1.
    set.setInt (LayerKeys::layerCount, juce::jmax (0, (int) layers.size() - 1));
    set.setInt (LayerKeys::selectedLayer, getSelectedIndex());

    for (size_t i = 1; i < layers.size(); ++i)
    {
        const int n = (int) i;
        const auto* layer = layers[i].layer;
        set.setText (LayerKeys::classNameKey (n), layer->getClassName());

        SxPropertySet layerSet;
        layer->saveSettings (layerSet, nested, n);
        if (nested)
        {
            set.addChildSet (layerSet, LayerKeys::effectDictionaryKey (n));
        }
        else
        {
            const auto text = LayerDictionary::toEffectText (layerSet);
            // Empty text means the settings could not be written. The loop carries on, so the
            // remaining layers are still stored and only the return value reports the failure.
            allWritten = allWritten && text.isNotEmpty();
            set.setText (LayerKeys::effectDictionaryKey (n), text);
        }

        // The call stands left of && so that sub-layers are written even after an earlier failure.
        allWritten = LayerDictionary::writeSubLayers (set, *layer, juce::String (n)) && allWritten;
    }
    return allWritten;
}

Layer* LayerManager::restoredLayerFor (const juce::String& className)
{
    auto* prototype = LayerRegistry::findRegisteredPrototype (className);
    if (prototype == nullptr)
        return nullptr;

    // The registered object itself, while no stack holds it; it starts over
    // like a new object: unselected and without sub-layers.
    if (prototype->manager == nullptr)
    {
        // The first use of a class gets the prototype; further layers of that class in the same
        // stack get new objects, since the prototype's manager is set by then.
        prototype->setSelected (false);
        prototype->subLayers.clear();
        return prototype;
    }
    return prototype->createNew().release();
}

void LayerManager::restoreStack (const SxPropertySet& set, LayerCallback* layerCallback, bool nested, bool render)
{
    const int storedSelection = set.getIntValue (LayerKeys::selectedLayer, -1);
    const int count = LayerDictionary::readBoundedCount (set, LayerKeys::layerCount);

    // Must come before the loop: it gives the prototypes back, so that restoredLayerFor can use
    // them again.
    clear();

    for (int n = 1; n <= count; ++n)
    {
        auto* layer = restoredLayerFor (set.getValue (LayerKeys::classNameKey (n)));
        if (layer == nullptr)
            continue;

        // Held until it is in the list, so a new object is never lost.
        std::unique_ptr<Layer> created (LayerRegistry::isRegisteredPrototype (layer) ? nullptr : layer);

        // Set before loading, so that the layer can already reach its stack and document while it
        // reads its settings. It also marks a prototype as taken.
        layer->manager = this;
        layer->callback = layerCallback;

        SxPropertySet dictionary;
        const auto key = LayerKeys::effectDictionaryKey (n);
        if (nested)
            dictionary = set.getChildSet (key);
        else
            LayerDictionary::fromEffectText (set.getValue (key), dictionary);

        // A missing or unreadable dictionary arrives here empty, and the layer then loads its
        // defaults.
        layer->loadSettings (dictionary, nested);
        LayerDictionary::readSubLayers (set, *layer, juce::String (n));

        created.release();
        appendLayer (layer);
    }

    if (getSelectedLayer() == nullptr && ! layers.empty())
    {
        // With four entries, a stored 2 selects index 2, while -1, 0 or 4 selects the top one,
        // index 3. This is skipped when some layer is already selected.
        const bool storedIsValid = storedSelection >= 1 && storedSelection < (int) layers.size();
        selectLayer (layers[storedIsValid ? (size_t) storedSelection : layers.size() - 1].layer, true);
    }

    if (render)
        requestRender();
}
