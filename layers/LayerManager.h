#pragma once

#include "layers/RenderContext.h"
#include "presets/SxPropertySet.h"
#include "ui/SxLayerPanelCallback.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

class Layer;
class LayerCallback;
class LayerManagerCallback;
class SxImageRgbaBytes;
class StaticImageLayer;

/** A document's stack of layers: entry 0 is the base layer (a
    StaticImageLayer holding the photo), the entries above it are effect
    layers, bottom to top. The manager creates layers by class name through
    the registries, keeps the selection, propagates dirty marks upwards,
    stores and restores the stack, and renders it as a chain in which each
    visible layer takes the output of the layer below.

    Ownership (one rule, checked when a layer is handed over):
    - The manager owns every layer in its list except registered prototypes
      (LayerRegistry::isRegisteredPrototype at the moment the layer enters
      the list). Owned layers are deleted by removeLayer, clear, restoreStack
      and the destructor.
    - A registered prototype (the program's one line-art effect, which is at
      once the registry's prototype, the effect category's entry and the
      stack's effect layer) stays its registry's. Where an owned layer would
      be deleted, a prototype is only taken out of the list: its manager is
      cleared and its selection dropped. The registry deletes it.
    - restoreStack loads a stored layer into the registered prototype of its
      class when that prototype is not yet in this stack, so the effect
      whose controls the user sees stays the stack's effect layer; further
      layers of the same class are new objects owned by the manager.
    - Images: the render's top image is owned by the layer that produced it
      (or is the document's photo) unless the caller asks to detach it; see
      render.

    Threads: everything on the message thread except render (and the layer
    renders it calls), which the owner runs on its render thread while it
    keeps the message thread from changing the stack. */
class LayerManager : public SxLayerSelectionCallback
{
public:
    explicit LayerManager (LayerManagerCallback* owner = nullptr);
    /** Deletes every owned layer and the pending request. */
    ~LayerManager() override;

    /** Broadcasts to every layer: onRandomizeCommand, randomize, randomizeAll. */
    virtual void onRandomizeCommand();
    virtual void randomize();
    virtual void randomizeAll();
    /** Broadcasts to every layer: sourceSizeChanged, sourceReplaced. */
    virtual void sourceSizeChanged();
    virtual void sourceReplaced();

    /** Sets the layer's manager; inserts it directly above the selected layer
        (above its parent when the selection is a sub-layer) or, with nothing
        selected, at the top. A layer already in the list is left alone. */
    virtual void addLayer (Layer* layer);
    /** A copy of the list, bottom to top. */
    virtual juce::Array<Layer*> getLayers() const;
    /** The layer's position, -1 when it is not in the list. */
    virtual int find (const Layer* layer) const;
    /** With exclusive every layer and sub-layer is (de)selected so that only
        layer stays selected; otherwise layer is selected in addition. Then
        the owner's selectionChanged. */
    virtual void selectLayer (Layer* layer, bool exclusive);
    /** Without others only layer is deselected; with others every other
        top-level layer is. */
    virtual void deselect (Layer* layer, bool others);
    /** The first selected layer in list order, looking at each layer and then
        its sub-layers; null when none. */
    virtual Layer* getSelectedLayer() const;
    /** The position of the first selected top-level layer; 0 when none. */
    virtual int getSelectedIndex() const;
    virtual juce::Array<Layer*> getSelectedLayers() const;
    /** The tool row's question: the top-level layer when exactly one is selected. */
    SxLayerPanelCallback* getSoleSelectedPanel() const override;
    /** The first layer above the base that wants the bottom position, or null. */
    virtual Layer* findBottomLayer() const;
    /** Moves that layer to position 1. */
    virtual void moveBottomLayer();
    /** Whether any layer above it (above its parent for a sub-layer) is visible. */
    virtual bool hasVisibleLayerAbove (const Layer* layer) const;
    virtual void markAllDirty();
    /** Marks layer dirty and every layer from the top down to it that depends
        on the layers below; with render then requestRender. */
    virtual void markDirtyFrom (Layer* layer, bool render);
    /** Marks dirty every layer above layer that depends on the layers below;
        answers whether any layer above was or became dirty; with render then
        requestRender. */
    virtual bool markDirtyAbove (Layer* layer, bool render);
    /** The owner's render (activity shown, whole image). */
    virtual void requestRender();
    /** Stores a copy of context (region included) for the next render,
        replacing an earlier one. */
    virtual void setRenderRequest (const RenderContext& context);
    /** Renders the stack and returns the top image: the last result produced,
        or the base photo when no effect layer rendered; null for an empty
        stack. region limits what must be recomposed (null: the pending
        request's region, else the whole photo). Without detach the image
        stays its producer's (borrowed). With detach the caller owns the
        returned image (one reference, give it back with release()): the top
        layer's resultImage is handed over and the layer forgets it; any
        other image (the base photo) is copied. */
    virtual SxImageRgbaBytes* render (const InclusiveRect* region, bool passedFlag, bool detach);

    /** Appends (owned unless a registered prototype). */
    void appendLayer (Layer* layer);
    /** Inserts at index (clamped into the list). */
    void insertLayerAt (Layer* layer, int index);
    /** Inserts directly below other; appends when other is not in the list. */
    void insertLayerBefore (Layer* layer, const Layer* other);
    /** Takes the layer out (deletes it unless it is a registered prototype)
        and marks every dependent layer from the top down to its old position
        dirty. */
    void removeLayer (Layer* layer);
    /** Takes out every layer above the base. */
    void clear();

    /** Writes the stack dictionary: "LayerCount", "SelectedLayer" and, for
        each layer above the base numbered from 1, its class name, its
        dictionary (nested: a child set; otherwise XML text with the root
        "Effect") and its sub-layers. False when a dictionary could not be
        written as XML text (its key then holds an empty text). Write into a
        fresh set: a property set never replaces a child set it already
        holds, so an older nested dictionary of the same number would stay. */
    bool saveStack (SxPropertySet& set, bool nested) const;
    /** Replaces the layers above the base by the stored ones (unknown class
        names are skipped), restores the selection (an index outside the
        list selects the top layer) and, with render, requests a render.
        Counts are bounded by the entries the set really holds. */
    void restoreStack (const SxPropertySet& set, LayerCallback* layerCallback, bool nested, bool render);

    /** The base layer when it is a StaticImageLayer, else null. */
    StaticImageLayer* getSourceLayer() const;

    /** Before a final render: the source layer shows fullSizeInput (borrowed;
        the caller keeps it alive until swapSourcesBack) instead of the
        preview source, every layer is told sourcesSwapped (..., true) and
        marked dirty. Layers are not told sourceReplaced, so nothing
        photo-sized is resampled in place: photo-sized state (the effect's
        mask) is used through a temporary full-size copy. False (nothing
        changes) without a source layer or input, or while already swapped. */
    bool swapSourcesToFullSize (SxImageRgbaBytes* fullSizeInput);
    /** After the final render: the preview source comes back, every layer is
        told sourcesSwapped (..., false) and marked dirty. Does nothing when
        not swapped. */
    void swapSourcesBack();
    bool hasSwappedSources() const noexcept { return swappedSources; }

    /** The stack's own property set. */
    SxPropertySet& getProperties() noexcept { return properties; }
    LayerManagerCallback* getOwner() const noexcept { return owner; }
    void setOwner (LayerManagerCallback* newOwner) noexcept { owner = newOwner; }

    /** Copied into RenderContext::final of every render: false for previews,
        true for the full-size render. */
    bool fullSize = false;

private:
    struct Entry
    {
        Layer* layer;
        bool owned;
    };

    /** Calls the operation on every layer, bottom to top. */
    void broadcast (void (Layer::*operation)());
    int indexOfTopLevel (const Layer* layer) const;
    void insertEntry (Layer* layer, int index);
    /** Takes the entry at index out, deleting or detaching its layer. */
    void discardEntryAt (int index);
    void markDependentsDirtyDownTo (int position);
    Layer* restoredLayerFor (const juce::String& className);

    SxPropertySet properties;
    std::unique_ptr<RenderContext> pendingRequest;
    juce::CriticalSection pendingRequestLock;
    std::vector<Entry> layers;
    LayerManagerCallback* owner = nullptr;
    SxImageRgbaBytes* previewSource = nullptr;
    bool swappedSources = false;

    JUCE_DECLARE_NON_COPYABLE (LayerManager)
};
