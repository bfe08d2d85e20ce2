#pragma once

#include "layers/RenderContext.h"
#include "ui/GenericImageListCallback.h"
#include "ui/SegmentControllerCallback.h"
#include "ui/SxComboBoxCallback.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxLayerPanelCallback.h"
#include "ui/SxMainTabComponentCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class LayerCallback;
class LayerManager;
class LayerModule;
class SxComponent;
class SxImageRgbaBytes;
class SxMainTabComponent;
class SxPropertySet;
class SxSmartPtr;
class SxTool;
class SxToolOwnerCallback;

/** One layer of a document's stack: a name, visibility, selection, a dirty
    flag, the cached result of its last render, its controls and tools while
    its panel is open, optional sub-layers, and the dictionary its settings
    are stored in (projects, presets, undo states).

    Ownership:
    - resultImage and secondImage are owned by the layer (one reference each,
      given back with release()). Whoever detaches resultImage (the stack's
      render with detach) takes that reference and sets the field to null.
    - images in a RenderContext are borrowed (see RenderContext).
    - tools, tabs, modules and sub-layers are owned and deleted with the layer.
    - controls are owned by the tab page they sit on; the list only points
      at them. controlsContainer, callback, manager and parent are borrowed.

    Threads: settings, controls and tools belong to the message thread;
    render, getRenderedImage and ensureResultImage run on the render thread
    while the owner keeps the message thread from changing the stack. The
    dirty flag is atomic: a change marked during a render survives it. */
class Layer : public GenericImageListCallback,
              public SegmentControllerCallback,
              public juce::Button::Listener,
              public SxControlChangedCallback,
              public juce::Slider::Listener,
              public juce::MultiTimer,
              public SxMainTabComponentCallback,
              public SxComboBoxCallback,
              public SxLayerPanelCallback
{
public:
    Layer();
    /** Deletes tools, tabs, modules, sub-layers and the owned images. */
    ~Layer() override;

    //==========================================================================
    // What a layer class may change. Everything else is the same for every
    // layer.

    /** Called when a setting changed; nothing here. */
    virtual void settingsChanged() {}
    /** A new, default-initialised object of the layer's own class. */
    virtual std::unique_ptr<Layer> createNew() const = 0;
    /** The plain class name the registries create this class by ("QuilletEffect"). */
    virtual juce::String getClassName() const = 0;
    /** "Layer". */
    virtual juce::String getTypeName() const { return "Layer"; }
    /** Tells the modules, clears the holder's current tool when it is one of
        this layer's, deletes the tab pages (and with them the controls),
        clears the control list and forgets the controls container. */
    virtual void destroyControls();
    /** Forwarded to the modules. */
    virtual void onRandomizeCommand();
    /** Nothing here. */
    virtual void randomize() {}
    /** Writes the layer's factory presets into its preset folder; none here. */
    virtual void writeDefaultPresets (const juce::File& /*presetFolder*/) {}
    /** Forwarded to the modules. */
    virtual void createTools();
    /** Empties the tool list and creates the tab pages (createTabs). */
    virtual void createControls();
    virtual int getTabCount() const { return 0; }
    /** Tabs, controls and modules re-read their values. */
    virtual void updateControls();
    /** Forwarded to the modules, then writes the layer keys into set. nested
        tells the layer whether set will be stored as a child set (true) or
        as XML text; index is the layer's number in a stack dictionary. */
    virtual void saveSettings (SxPropertySet& set, bool nested, int index) const;
    /** Releases secondImage, forwards to the modules, reads the layer keys
        (missing keys take their defaults) and marks the layer dirty. */
    virtual void loadSettings (const SxPropertySet& set, bool nested);
    /** A new photo: releases secondImage, forwards to the modules, releases resultImage. */
    virtual void releaseImages();
    /** Releases secondImage and resultImage. */
    virtual void releaseImagesQuietly();
    /** The stack's source image was swapped for a final render (toFullSize)
        or back to the preview source (see LayerManager::swapSourcesToFullSize).
        A layer that keeps photo-sized state must not resample that state
        itself here: for the full-size pass it works from a temporary copy at
        the new size and drops the copy when the preview source comes back,
        so the preview state stays exactly as it was. Forwarded to the
        sub-layers here. */
    virtual void sourcesSwapped (const SxImageRgbaBytes* newSource, bool toFullSize);
    /** The photo changed size / was replaced: forwarded to the modules. */
    virtual void sourceSizeChanged();
    virtual void sourceReplaced();
    virtual bool wantsBottomPosition() const { return false; }
    virtual bool rendersWhenHidden() const { return false; }
    /** Forwarded to the modules, then ensureResultImage. */
    virtual void render (RenderContext* renderContext);
    /** The cached result when the layer is clean and the result has the
        input's size; otherwise renders first. Returns resultImage (owned by
        the layer). */
    virtual SxImageRgbaBytes* getRenderedImage (RenderContext* renderContext);
    /** A key for the layer; false (not handled) here. */
    virtual bool keyPressed (const juce::KeyPress&) { return false; }

    //==========================================================================
    // Settings and copies

    /** Makes this layer a copy of other through its dictionary, sub-layers included. */
    void copyFrom (const Layer& other);
    /** Calls randomize. */
    void randomizeAll() { randomize(); }
    /** The name of the layer's preset folder; the type name. */
    juce::String getPresetFolderName() const { return getTypeName(); }
    /** The folder the layer's presets live in:
        <application data folder>/EffectPresets/<getPresetFolderName()>/. */
    juce::File getPresetFolder() const;
    /** Whether the preset folder exists and holds more than one file. */
    bool hasPresets() const;
    /** True when the given preset folder exists and holds more than one
        file (hidden files not counted). */
    bool hasPresets (const juce::File& presetFolder) const;
    /** name, or the type name when name is empty. */
    juce::String getDisplayName() const;
    bool showsOpacity() const noexcept { return opacityShown; }
    bool usesSourceImage() const noexcept { return sourceImageUsed; }
    /** Row-factory hooks for a list of layers; this program has no such list. */
    juce::Component* createPanelItem() { return nullptr; }
    bool usesCompositeModeItem() const noexcept { return false; }
    /** Attaches an owned module. */
    void addModule (std::unique_ptr<LayerModule> module);
    /** Detaches and deletes the module. */
    void removeModule (LayerModule* module);

    //==========================================================================
    // Tools

    /** Deletes every tool; clears the holder's current tool first when it is one of them. */
    void deleteTools();
    /** Appends an owned tool; with makeCurrent the first tool of the list
        becomes current. A tool without a tool owner gets the layer's. */
    void addTool (SxTool* tool, bool makeCurrent);
    /** Removes (and deletes) every occurrence; the first remaining tool, or null, becomes current. */
    void removeTool (SxTool* tool);
    SxTool* getCurrentTool() const noexcept { return currentTool; }
    bool hasTools() const noexcept { return ! tools.isEmpty(); }
    /** The layer's tools in order (owned by the layer). */
    juce::Array<SxTool*> getTools() const;
    bool acceptsTool (SxTool*) const noexcept { return true; }
    /** An active tool becomes current; otherwise the owner is asked to select
        it and it becomes current. */
    void selectTool (SxTool* tool);
    /** The holder's pan tool, or null. */
    SxTool* getDefaultTool() const;
    /** The holder of the current tool, from the callback; null without one. */
    SxToolOwnerCallback* getToolOwner() const;

    //==========================================================================
    // Controls and pages

    int getTabStyle() const noexcept { return 0; }
    /** max(1, getTabCount()) pages named "0", "1", ... each 256 x 1000, only the first shown. */
    void createTabs();
    /** A copy of the tab list. */
    juce::Array<SxMainTabComponent*> getTabs() const;
    /** preferredTab, or getDefaultTab() when it is -1. */
    int getPreferredTab() const;
    /** The page the user chose last; -1 for no preference. */
    void setPreferredTab (int index) noexcept override { preferredTab = index; }
    int getDefaultTab() const noexcept { return 0; }
    /** A control changed: forwarded to the modules. */
    void controlChanged (juce::Component* control) override;
    /** Listener entry points; each calls controlChanged with the sender. */
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void segmentChanged (int index, juce::Component* bar) override;
    void comboBoxItemChosen (juce::Component* box, int index) override;
    void imageListItemChosen (juce::Component* list, int index) override;
    /** A tab page was shown; nothing here. */
    void tabPageShown (SxMainTabComponent*) override {}
    /** Stops one of the layer's timers. */
    void stopTimer (int timerId);
    /** Timers of the layer; none here. */
    void timerCallback (int) override {}
    /** The callback's layerChanged. */
    void notifyOwner();

    // SxLayerPanelCallback: the layer's tools as the tool row shows them.
    juce::Array<SxToolRowItem*> getPanelTools() const override;
    SxToolRowItem* getPanelCurrentTool() const override;

    //==========================================================================
    // State, images and rendering

    bool isSelected() const noexcept { return selected; }
    void setSelected (bool shouldBeSelected) noexcept { selected = shouldBeSelected; }
    bool isVisible() const noexcept { return visible; }
    void setVisible (bool shouldBeVisible) noexcept { visible = shouldBeVisible; }
    bool isDirty() const noexcept { return dirty.load(); }
    /** Sets the flag on the layer and on all its sub-layers. */
    void setDirty (bool flag);
    /** setDirty (true). */
    void markDirty() { setDirty (true); }
    /** Asks the stack to mark this layer and the dependent layers above it
        dirty and to render. */
    void requestRender();
    /** Keeps resultImage when it has the size of the context's input;
        otherwise replaces it with a new zeroed buffer of that size. */
    void ensureResultImage (const RenderContext* renderContext);
    /** Like ensureResultImage, for secondImage. */
    void ensureSecondImage (const RenderContext* renderContext);
    void releaseResultImage();
    /** Releases the auxiliary object. */
    void releaseAuxiliary();
    bool hasSecondPass() const noexcept { return false; }
    void renderSecondPass (RenderContext*) {}
    /** Drawn by the document view over the picture for the selected layer;
        nothing in any layer of this program. */
    void drawOverlay (juce::Graphics&, juce::Component* /*view*/, juce::Rectangle<float> /*imageArea*/) {}
    /** A pen's gesture (the Pen Gesture command); no layer of this program
        has a use for one. */
    void penGesture() {}
    const RenderContext& getRenderContext() const noexcept { return context; }
    /** Asks the owner to redraw a rectangle of the document (photo pixels). */
    void redrawRegion (const InclusiveRect& region);
    /** Asks the owner to redraw the whole result. */
    void redrawResult();

    //==========================================================================
    // Sub-layers

    /** Sub-layers are owned; their parent becomes this layer. */
    void addSubLayer (std::unique_ptr<Layer> subLayer);
    void insertSubLayer (std::unique_ptr<Layer> subLayer, int index);
    /** Removes and deletes the sub-layer. */
    void removeSubLayer (Layer* subLayer);
    /** Forward to every sub-layer. */
    void subLayersSourceSizeChanged();
    void subLayersSourceReplaced();

    //==========================================================================
    // Fields. Settings a layer stores (name, opacity, visible, compositeMode)
    // are changed on the message thread.

    /** Stored and restored; nothing here edits or renders with it. */
    int compositeMode = 0;
    /** Stored and restored; the rendering does not read it. */
    float opacity = 1.0f;
    bool opacityShown = false;
    bool sourceImageUsed = false;
    /** Empty: the type name is shown. */
    juce::String name;
    /** One of tools, or null. */
    SxTool* currentTool = nullptr;
    juce::OwnedArray<SxTool> tools;
    juce::OwnedArray<LayerModule> modules;
    /** The pages of the layer's parameter panel. */
    juce::OwnedArray<SxMainTabComponent> tabs;
    /** The parameter controls (owned by their tab pages). */
    juce::Array<juce::Component*> controls;
    /** -1: no preference. */
    int preferredTab = -1;
    /** The output of the last render; owned. */
    SxImageRgbaBytes* resultImage = nullptr;
    /** Owned; released by releaseAuxiliary. No layer class here sets it. */
    SxSmartPtr* auxiliary = nullptr;
    /** A second owned buffer of the source size for layers that need one. */
    SxImageRgbaBytes* secondImage = nullptr;
    /** The document owner; borrowed. */
    LayerCallback* callback = nullptr;
    /** The stack that holds the layer; borrowed. */
    LayerManager* manager = nullptr;
    /** A copy of the context of the last render. */
    RenderContext context;
    bool selected = false;
    bool visible = true;
    std::atomic<bool> dirty { true };
    /** The layer must be rendered again when a layer below it changes. */
    bool dependsOnBelow = true;
    /** Taken over by copyFrom. */
    bool savable = true;
    /** Hosts the controls while the panel is open; borrowed. */
    SxComponent* controlsContainer = nullptr;
    juce::OwnedArray<Layer> subLayers;
    /** For a sub-layer, the layer that owns it; otherwise null. */
    Layer* parent = nullptr;

protected:
    /** Renders when the layer is dirty or its result does not have the
        input's size. The dirty flag is cleared before the render, so a
        change marked while it runs leaves the layer dirty for the next one.
        Subclasses that compose in getRenderedImage start with this. */
    void renderWhenNeeded (RenderContext* renderContext);

    /** Whether buffer exists with the size of the context's input image. */
    static bool hasInputSize (const SxImageRgbaBytes* buffer, const RenderContext* renderContext);

private:
    /** The current tool of the holder belongs to this layer: clear it. */
    void clearHolderToolIfOwn();

    JUCE_DECLARE_NON_COPYABLE (Layer)
};
