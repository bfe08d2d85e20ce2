/*
 * Holds what a layer of the document shares with others: its modules, tools, tab pages, controls,
 * sub-layers and cached images. Most events are handed to the modules in list order, with the
 * layer itself passed along. A change marks the layer dirty, through the manager when there is
 * one, and getRenderedImage later renders only if the cached result is dirty or has the wrong
 * size. The callback leads to the tool owner and the document's redraw, and may be null. Tools and
 * controls are referred to from outside, so those references are dropped before the objects are
 * deleted.
 */
#include "layers/Layer.h"

#include "imaging/SxImageRgbaBytes.h"
#include "layers/LayerCallback.h"
#include "layers/LayerDictionary.h"
#include "layers/LayerKeys.h"
#include "layers/LayerManager.h"
#include "layers/LayerModule.h"
#include "layers/tools/SxTool.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "platform/AppFolders.h"
#include "presets/SxPropertySet.h"
#include "ui/SxMainTabComponent.h"

#include <cmath>

namespace
{
    const char* const applicationFolderName = "Quillet Art";
    const char* const presetsFolderName = "EffectPresets";

    constexpr int tabPageWidth = 256;
    constexpr int tabPageHeight = 1000;

    // Takes the pointer by reference and nulls it, so releasing the same member twice is harmless.
    template <typename Buffer>
    void releaseBuffer (Buffer*& buffer)
    {
        if (buffer != nullptr)
            buffer->release();
        buffer = nullptr;
    }
}

Layer::Layer() = default;

Layer::~Layer()
{
    // The callback may have gone first: each tool tells its own tool owner
    // as it goes.
    currentTool = nullptr;
    tools.clear();
    tabs.clear();
    controls.clear();
    modules.clear();
    subLayers.clear();
    releaseBuffer (resultImage);
    releaseBuffer (secondImage);
    releaseAuxiliary();
}

//==============================================================================
// Tools

SxToolOwnerCallback* Layer::getToolOwner() const
{
    return callback != nullptr ? callback->getToolOwner() : nullptr;
}

// Must run while the tools are still listed, because the list is how a tool is recognised as this
// layer's. A current tool that belongs to another layer stays selected.
void Layer::clearHolderToolIfOwn()
{
    if (tools.isEmpty())
        return;
    if (auto* holder = getToolOwner())
        if (auto* current = holder->getCurrentTool(); current != nullptr && tools.contains (current))
            holder->setCurrentTool (nullptr);
}

void Layer::deleteTools()
{
    clearHolderToolIfOwn();
    currentTool = nullptr;
    tools.clear();
}

void Layer::addTool (SxTool* tool, bool makeCurrent)
{
    // The list owns its tools: a second entry of the same tool would delete it twice.
    if (tool == nullptr || tools.contains (tool))
        return;

    tools.add (tool);
    // A tool that arrives with an owner keeps it.
    if (tool->getToolOwner() == nullptr)
        tool->setToolOwner (getToolOwner());
    // The first tool in the list becomes current, the same rule as in removeTool; that need not be
    // the tool just added.
    if (makeCurrent)
        currentTool = tools.getFirst();
}

void Layer::removeTool (SxTool* tool)
{
    if (tool == nullptr || ! tools.contains (tool))
        return;

    // The owner must let go before removeObject deletes the tool, or it would hold a dangling
    // pointer.
    if (auto* holder = getToolOwner(); holder != nullptr && holder->getCurrentTool() == tool)
        holder->setCurrentTool (nullptr);

    tools.removeObject (tool);
    // Null once the list is empty.
    currentTool = tools.getFirst();
}

void Layer::createTools()
{
    for (auto* module : modules)
        module->createTools (*this);
}

void Layer::selectTool (SxTool* tool)
{
    if (tool == nullptr)
        return;

    // An already active tool is not announced again, but it still becomes the layer's current one.
    if (! tool->isActive() && callback != nullptr)
        callback->selectTool (tool);
    currentTool = tool;
}

SxTool* Layer::getDefaultTool() const
{
    auto* holder = getToolOwner();
    return holder != nullptr ? holder->getPanTool() : nullptr;
}

//==============================================================================
// Copying, modules, controls

void Layer::copyFrom (const Layer& other)
{
    if (&other == this)
        return;

    // State travels through a property set, so each module saves and loads its own part. Modules
    // themselves are not copied: this layer must already have those that understand the settings.
    SxPropertySet set;
    other.saveSettings (set, false, 0);
    LayerDictionary::writeSubLayers (set, other, {});

    setSelected (false);
    setDirty (true);
    savable = other.savable;
    // Set before loadSettings, so that modules loading their settings already see the new manager
    // and callback.
    manager = other.manager;
    callback = other.callback;
    loadSettings (set, false);

    // A copy has the other's sub-layers, not these in addition.
    subLayers.clear();
    LayerDictionary::readSubLayers (set, *this, {});
}

void Layer::addModule (std::unique_ptr<LayerModule> module)
{
    if (module != nullptr)
        modules.add (module.release());
}

void Layer::removeModule (LayerModule* module)
{
    modules.removeObject (module);
}

void Layer::onRandomizeCommand()
{
    for (auto* module : modules)
        module->onRandomizeCommand (*this);
}

// Leaves the layer without tools; createTools is a separate call.
void Layer::createControls()
{
    deleteTools();
    createTabs();
}

void Layer::createTabs()
{
    // New pages replace any earlier ones (and the controls that sat on them).
    tabs.clear();
    controls.clear();

    // There is at least one page even when getTabCount gives 0. Pages are named by index, and only
    // page 0 starts visible.
    const int count = juce::jmax (1, getTabCount());
    for (int i = 0; i < count; ++i)
    {
        auto* page = tabs.add (new SxMainTabComponent (false, true));
        page->setName (juce::String (i));
        page->setSize (tabPageWidth, tabPageHeight);
        page->setVisible (i == 0);
        page->setPageCallback (this);
    }
}

void Layer::destroyControls()
{
    // Modules go first, while the pages and controls still exist. The tools stay in the list; only
    // the owner's current tool is cleared.
    for (auto* module : modules)
        module->destroyControls (*this);

    clearHolderToolIfOwn();
    tabs.clear();
    controls.clear();
    controlsContainer = nullptr;
}

// The button, slider, segment, combo box and image list callbacks below all end here. Each module
// hears of every control and has to tell its own by the pointer, since the chosen index is not
// passed on.
void Layer::controlChanged (juce::Component* control)
{
    for (auto* module : modules)
        module->controlChanged (*this, control);
}

void Layer::buttonClicked (juce::Button* button) { controlChanged (button); }
void Layer::sliderValueChanged (juce::Slider* slider) { controlChanged (slider); }
void Layer::segmentChanged (int, juce::Component* bar) { controlChanged (bar); }
void Layer::comboBoxItemChosen (juce::Component* box, int) { controlChanged (box); }
void Layer::imageListItemChosen (juce::Component* list, int) { controlChanged (list); }

void Layer::stopTimer (int timerId)
{
    // The qualified name matters: a plain stopTimer call would call this method again without end.
    juce::MultiTimer::stopTimer (timerId);
}

void Layer::updateControls()
{
    for (auto* page : tabs)
        page->updateFromModel();

    for (auto* control : controls)
        if (auto* updater = dynamic_cast<SxUpdateComponent*> (control))
            updater->updateFromModel();

    for (auto* module : modules)
        module->updateControls (*this);
}

void Layer::notifyOwner()
{
    if (callback != nullptr)
        callback->layerChanged (this);
}

// The array is a copy but the pages stay the layer's: the pointers are dead after the next
// createTabs or destroyControls.
juce::Array<SxMainTabComponent*> Layer::getTabs() const
{
    juce::Array<SxMainTabComponent*> copy;
    for (auto* page : tabs)
        copy.add (page);
    return copy;
}

juce::String Layer::getDisplayName() const
{
    return name.isEmpty() ? getTypeName() : name;
}

juce::Array<SxTool*> Layer::getTools() const
{
    juce::Array<SxTool*> copy;
    for (auto* tool : tools)
        copy.add (tool);
    return copy;
}

juce::Array<SxToolRowItem*> Layer::getPanelTools() const
{
    juce::Array<SxToolRowItem*> items;
    for (auto* tool : tools)
        items.add (tool);
    return items;
}

SxToolRowItem* Layer::getPanelCurrentTool() const
{
    return currentTool;
}

int Layer::getPreferredTab() const
{
    // -1 stands for no preference.
    return preferredTab == -1 ? getDefaultTab() : preferredTab;
}

//==============================================================================
// Presets and settings

juce::File Layer::getPresetFolder() const
{
    return quillet::platform::applicationDataFolder (applicationFolderName)
        .getChildFile (presetsFolderName)
        .getChildFile (getPresetFolderName());
}

bool Layer::hasPresets() const
{
    const auto folder = getPresetFolder();
    // A single file is not enough, and files in subfolders do not count.
    return folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFiles, "*") > 1;
}

void Layer::saveSettings (SxPropertySet& set, bool nested, int index) const
{
    for (auto* module : modules)
        module->saveSettings (*this, set, nested, index);

    set.setText (LayerKeys::layerName, name);
    set.setDouble (LayerKeys::layerOpacity, opacity);
    set.setInt (LayerKeys::visible, visible ? 1 : 0);
    set.setInt (LayerKeys::compositeMode, compositeMode);
}

void Layer::loadSettings (const SxPropertySet& set, bool nested)
{
    // The second image is dropped at once, while the result stays until the dirty mark set below
    // leads to a new render.
    releaseBuffer (secondImage);

    for (auto* module : modules)
        module->loadSettings (*this, set, nested);

    name = set.getValue (LayerKeys::layerName, {});
    const auto storedOpacity = (float) set.getDoubleValue (LayerKeys::layerOpacity, 1.0);
    // A stored NaN or infinity falls back to fully opaque; finite values are taken as they are,
    // without a range check.
    opacity = std::isfinite (storedOpacity) ? storedOpacity : 1.0f;
    visible = set.getIntValue (LayerKeys::visible, 1) != 0;
    compositeMode = set.getIntValue (LayerKeys::compositeMode, 0);
    setDirty (true);
}

//==============================================================================
// Images and the photo

void Layer::releaseImages()
{
    releaseBuffer (secondImage);

    for (auto* module : modules)
        module->releaseImages (*this);

    releaseResultImage();
}

// Unlike releaseImages, this does not tell the modules. Neither method releases the auxiliary
// buffer itself.
void Layer::releaseImagesQuietly()
{
    releaseBuffer (secondImage);
    releaseResultImage();
}

void Layer::sourcesSwapped (const SxImageRgbaBytes* newSource, bool toFullSize)
{
    for (auto* subLayer : subLayers)
        subLayer->sourcesSwapped (newSource, toFullSize);
}

// Reaches this layer's modules only; sub-layers are told through subLayersSourceSizeChanged.
// sourceReplaced is split the same way.
void Layer::sourceSizeChanged()
{
    for (auto* module : modules)
        module->sourceSizeChanged (*this);
}

void Layer::sourceReplaced()
{
    for (auto* module : modules)
        module->sourceReplaced (*this);
}

void Layer::subLayersSourceSizeChanged()
{
    for (auto* subLayer : subLayers)
        subLayer->sourceSizeChanged();
}

void Layer::subLayersSourceReplaced()
{
    for (auto* subLayer : subLayers)
        subLayer->sourceReplaced();
}

void Layer::releaseResultImage()
{
    releaseBuffer (resultImage);
}

void Layer::releaseAuxiliary()
{
    releaseBuffer (auxiliary);
}

//==============================================================================
// Rendering

void Layer::requestRender()
{
    // Without a manager only this layer and those below it are marked, not its parent.
    if (manager != nullptr)
        manager->markDirtyFrom (this, true);
    else
        setDirty (true);
}

// Passes the flag down the whole tree, clearing as well as setting. That is why renderWhenNeeded
// writes the member directly: going through here would clear sub-layers that have not rendered
// yet.
void Layer::setDirty (bool flag)
{
    dirty = flag;
    for (auto* subLayer : subLayers)
        subLayer->setDirty (flag);
}

namespace
{
    bool bufferHasInputSize (const SxImageRgbaBytes* buffer, const RenderContext* renderContext)
    {
        return buffer != nullptr && renderContext != nullptr && renderContext->image != nullptr
               && buffer->width == renderContext->image->width && buffer->height == renderContext->image->height;
    }

    /** Keeps buffer when it has the input's size; otherwise a new zeroed
        buffer of that size (none without an input). */
    void ensureBufferOfInputSize (SxImageRgbaBytes*& buffer, const RenderContext* renderContext)
    {
        // A kept buffer still holds its earlier pixels, so a render cannot count on starting from
        // a blank one.
        if (bufferHasInputSize (buffer, renderContext))
            return;

        releaseBuffer (buffer);
        if (renderContext != nullptr && renderContext->image != nullptr && ! renderContext->image->isEmpty())
            buffer = new SxImageRgbaBytes (renderContext->image->width, renderContext->image->height);
    }
}

bool Layer::hasInputSize (const SxImageRgbaBytes* buffer, const RenderContext* renderContext)
{
    return bufferHasInputSize (buffer, renderContext);
}

void Layer::ensureResultImage (const RenderContext* renderContext)
{
    ensureBufferOfInputSize (resultImage, renderContext);
}

void Layer::ensureSecondImage (const RenderContext* renderContext)
{
    ensureBufferOfInputSize (secondImage, renderContext);
}

void Layer::render (RenderContext* renderContext)
{
    for (auto* module : modules)
        module->render (*this, renderContext);

    // Comes last as a fallback: if no module left a result of the input's size, the layer still
    // gets a blank one.
    ensureResultImage (renderContext);
}

void Layer::renderWhenNeeded (RenderContext* renderContext)
{
    // A clean layer renders again when the input size changes, say from 800 x 600 to 1600 x 1200.
    // Without an input image the size test fails, so each call renders.
    if (! isDirty() && hasInputSize (resultImage, renderContext))
        return;

    // Cleared first: a change marked while the render runs must survive it.
    dirty = false;
    render (renderContext);
}

SxImageRgbaBytes* Layer::getRenderedImage (RenderContext* renderContext)
{
    renderWhenNeeded (renderContext);
    // The layer keeps ownership and adds no reference, so the pointer holds only until the result
    // is released or replaced. It can be null when there is no input.
    return resultImage;
}

void Layer::redrawRegion (const InclusiveRect& region)
{
    if (callback != nullptr)
        callback->redrawDocumentRegion (region);
}

void Layer::redrawResult()
{
    redrawRegion (InclusiveRect::unset());
}

//==============================================================================
// Sub-layers

void Layer::addSubLayer (std::unique_ptr<Layer> subLayer)
{
    insertSubLayer (std::move (subLayer), subLayers.size());
}

void Layer::insertSubLayer (std::unique_ptr<Layer> subLayer, int index)
{
    if (subLayer == nullptr)
        return;

    subLayer->parent = this;
    // From here the list owns the sub-layer and deletes it; parent is a plain back pointer.
    subLayers.insert (index, subLayer.release());
}

void Layer::removeSubLayer (Layer* subLayer)
{
    // Deletes the sub-layer, so the caller's pointer is dead afterwards. Neither inserting nor
    // removing marks anything dirty; a new picture needs requestRender.
    subLayers.removeObject (subLayer);
}

// Hidden files are left out here, unlike in the overload without a folder: one preset beside one
// hidden file gives false here.
bool Layer::hasPresets (const juce::File& presetFolder) const
{
    return presetFolder.isDirectory()
        && presetFolder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*") > 1;
}
