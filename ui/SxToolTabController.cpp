/*
 * Builds the row of tools and keeps the options area in step with the current tool. rebuildTools()
 * gathers the tools, settles which is current and places everything from left to right;
 * setCurrentTool() and toolActiveChanged() then swap the panel through showOptionsOf(). Tools and
 * their panels are not owned, only attached, so a tool about to be destroyed has to be passed to
 * toolDeleted() while the row still lists it.
 */
#include "ui/SxToolTabController.h"

#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/tools/SxTool.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "ui/SxBoundsText.h"
#include "ui/SxPanelImages.h"

SxToolTabController::SxToolTabController (LayerManager* manager)
    : SxComponent ("SxToolTabController"), layerManager (manager),
      inside (std::make_unique<juce::Component> ("toolInsideUIComponent")),
      separator (std::make_unique<juce::ImageComponent> ("toolSeparator"))
{
    separator->setImage (SxPanelImages::toolSeparator(), juce::RectanglePlacement::stretchToFit);
    separator->setInterceptsMouseClicks (false, false);
}

SxToolTabController::~SxToolTabController()
{
    // A tool may have been given another callback since, and that one must stay.
    for (auto* tool : shownTools)
        if (tool->getToolCallback() == this)
            tool->setToolCallback (nullptr);
    inside->removeAllChildren();
    removeAllChildren();
}

void SxToolTabController::rebuildTools (bool includeLayerTools, bool showOptions)
{
    // Releases the old tools first, since one missing from the new list would otherwise go on
    // reporting to this row.
    for (auto* tool : shownTools)
        if (tool->getToolCallback() == this)
            tool->setToolCallback (nullptr);
    inside->removeAllChildren();
    removeAllChildren();
    shownTools.clear();
    optionsShown = showOptions;

    auto* owner = SxToolOwnerCallback::getInstance();
    const auto globalTools = owner != nullptr ? owner->getGlobalTools() : juce::Array<SxTool*>();
    const auto selectedLayers = layerManager != nullptr ? layerManager->getSelectedLayers() : juce::Array<Layer*>();
    // Layer tools need exactly one selected layer; with none or several, only the global tools
    // remain.
    Layer* selectedLayer = selectedLayers.size() == 1 ? selectedLayers.getFirst() : nullptr;
    const auto layerTools = selectedLayer != nullptr ? selectedLayer->getTools() : juce::Array<SxTool*>();

    shownTools.addArray (globalTools);
    if (includeLayerTools)
        shownTools.addArray (layerTools);

    if (shownTools.isEmpty())
        return;

    // Compares pointers only, and must come before the isActive() call below, so that a tool no
    // longer listed is not used. A layer tool may stay current even when includeLayerTools keeps
    // it out of the row.
    if (! globalTools.contains (currentTool) && ! layerTools.contains (currentTool))
        currentTool = nullptr;

    // The layer's own choice replaces the kept tool only if that one is missing or inactive.
    if (selectedLayer != nullptr)
        if (auto* layerCurrent = selectedLayer->getCurrentTool())
            if (currentTool == nullptr || ! currentTool->isActive())
                currentTool = layerCurrent;

    // The last resort is the pan tool, then the layer's first tool; getFirst() gives null on an
    // empty array, and then no options are shown.
    if (currentTool == nullptr)
        currentTool = owner != nullptr && owner->getPanTool() != nullptr ? owner->getPanTool() : layerTools.getFirst();

    int x = 0;
    for (auto* tool : shownTools)
    {
        addAndMakeVisible (tool, -1);
        SxBoundsText::apply (*tool, SxBoundsText::format ("%d, 3, left + 24, top + 24", { x }));
        tool->setToolCallback (this);
        x += toolStep;
    }

    // x is now one step past the last tool: three tools sit at 0, 39 and 78, so the separator goes
    // to 120 and the options start at 140.
    addAndMakeVisible (*separator, -1);
    SxBoundsText::apply (*separator, SxBoundsText::format ("%d, 3, left + 2, top + 23", { x + 3 }));

    addChildComponent (*inside, -1);
    SxBoundsText::apply (*inside, SxBoundsText::format ("%d, 0, left + parent.width, top + 24 + 3", { x + 23 }));
    inside->setVisible (showOptions);

    if (currentTool != nullptr)
    {
        if (owner != nullptr && owner->getCurrentTool() != currentTool)
            owner->setCurrentTool (currentTool);
        showOptionsOf (currentTool);
    }
}

void SxToolTabController::showOptionsOf (SxTool* tool)
{
    inside->removeAllChildren();
    if (tool == nullptr)
        return;

    auto& panel = tool->getOptionPanel();
    inside->addAndMakeVisible (panel, -1);
    SxBoundsText::apply (panel, "0, 0, left + parent.width, top + parent.height");
    tool->refreshOptions();
}

void SxToolTabController::setCurrentTool (SxTool* tool, bool showOptions)
{
    // Without a tool or options this only empties the options area, and currentTool keeps its
    // value.
    inside->removeAllChildren();
    if (! showOptions || tool == nullptr)
        return;

    auto* owner = SxToolOwnerCallback::getInstance();
    if (owner != nullptr && owner->getGlobalTools().contains (tool))
        owner->setCurrentTool (tool);

    currentTool = tool;
    showOptionsOf (tool);
}

void SxToolTabController::setEnabled (bool enabled)
{
    // Deleting the old cover also detaches it, so repeated calls never stack covers.
    blocking.reset();

    if (! enabled)
    {
        blocking = std::make_unique<juce::Component> ("blockingComponent");
        addAndMakeVisible (*blocking, -1);
        SxBoundsText::apply (*blocking, "0, 0, left + parent.width, top + parent.height");
    }

    // JUCE's setEnabled() is not virtual, so the cover changes only when the call is made through
    // this class.
    juce::Component::setEnabled (enabled);
}

void SxToolTabController::toolActiveChanged (SxTool* tool, bool active)
{
    // Deactivation is ignored: the last active tool stays current until another takes over.
    if (active && shownTools.contains (tool))
    {
        currentTool = tool;
        if (optionsShown)
            showOptionsOf (tool);
    }
}

void SxToolTabController::toolDeleted (SxTool* tool)
{
    if (tool == nullptr)
        return;
    if (currentTool == tool)
    {
        // Detaches the panel before its tool goes; no replacement is chosen here.
        currentTool = nullptr;
        inside->removeAllChildren();
    }
    if (shownTools.contains (tool))
    {
        shownTools.removeAllInstancesOf (tool);
        removeChildComponent (tool);
    }
}
