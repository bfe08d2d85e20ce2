/*
 * Lays out a row of tool buttons, a separator and the current tool's option panel. rebuildTools
 * gathers the tools from the owner and the sole selected layer and registers this object as their
 * callback; from then on toolActiveChanged swaps the panel. The tools are held as plain pointers,
 * so toolDeleted has to be called before a shown tool goes.
 */
#include "ui/SxToolTabController.h"

#include "ui/SxBoundsText.h"
#include "ui/SxLayerPanelCallback.h"
#include "ui/SxPanelImages.h"
#include "ui/SxToolRowCallback.h"
#include "ui/SxToolRowItem.h"

SxToolTabController::SxToolTabController (SxLayerSelectionCallback* manager)
    : SxComponent ("SxToolTabController"), layerManager (manager),
      inside (std::make_unique<juce::Component> ("toolInsideUIComponent")),
      separator (std::make_unique<juce::ImageComponent> ("toolSeparator"))
{
    separator->setImage (SxPanelImages::toolSeparator(), juce::RectanglePlacement::stretchToFit);
    separator->setInterceptsMouseClicks (false, false);
}

SxToolTabController::~SxToolTabController()
{
    forgetShownTools();
}

// Walks shownTools, so it has to run before that list is cleared. A tool whose callback has since
// been set to another listener keeps it.
void SxToolTabController::forgetShownTools()
{
    for (auto* tool : shownTools)
        if (tool->getToolCallback() == this)
            tool->setToolCallback (nullptr);
    inside->removeAllChildren();
    removeAllChildren();
}

void SxToolTabController::rebuildTools (bool includeLayerTools, bool showOptions)
{
    forgetShownTools();
    shownTools.clear();
    optionsShown = showOptions;

    auto* owner = toolOwner;
    const auto globalTools = owner != nullptr ? owner->getSharedRowTools() : juce::Array<SxToolRowItem*>();
    auto* selectedLayer = layerManager != nullptr ? layerManager->getSoleSelectedPanel() : nullptr;
    const auto layerTools = selectedLayer != nullptr ? selectedLayer->getPanelTools() : juce::Array<SxToolRowItem*>();

    shownTools.addArray (globalTools);
    if (includeLayerTools)
        shownTools.addArray (layerTools);

    // An empty row has no separator or option area, and currentTool stays as it was.
    if (shownTools.isEmpty())
        return;

    // The layer's tools count even when their buttons are left out, so one of them can stay
    // current without a button in the row.
    if (! globalTools.contains (currentTool) && ! layerTools.contains (currentTool))
        currentTool = nullptr;

    // The layer's own choice gives way only to a current tool that is active.
    if (selectedLayer != nullptr)
        if (auto* layerCurrent = selectedLayer->getPanelCurrentTool())
            if (currentTool == nullptr || ! currentTool->isActive())
                currentTool = layerCurrent;

    // getFirst gives null for an empty array, so currentTool can still be null after this.
    if (currentTool == nullptr)
        currentTool = owner != nullptr && owner->getPanRowTool() != nullptr ? owner->getPanRowTool() : layerTools.getFirst();

    // Each button moves x on by toolStep. The separator and option area are placed from the final
    // x: 100 would put them at 103 and 123.
    int x = 0;
    for (auto* tool : shownTools)
    {
        auto& button = tool->getToolButton();
        addAndMakeVisible (button, -1);
        SxBoundsText::apply (button, SxBoundsText::format ("%d, 3, left + 24, top + 24", { x }));
        tool->setToolCallback (this);
        x += toolStep;
    }

    addAndMakeVisible (*separator, -1);
    SxBoundsText::apply (*separator, SxBoundsText::format ("%d, 3, left + 2, top + 23", { x + 3 }));

    addChildComponent (*inside, -1);
    SxBoundsText::apply (*inside, SxBoundsText::format ("%d, 0, left + parent.width, top + 24 + 3", { x + 23 }));
    // A hidden option area is still filled below.
    inside->setVisible (showOptions);

    if (currentTool != nullptr)
    {
        if (owner != nullptr && owner->getCurrentRowTool() != currentTool)
            owner->setCurrentRowTool (currentTool);
        showOptionsOf (currentTool);
    }
}

void SxToolTabController::showOptionsOf (SxToolRowItem* tool)
{
    // The old panel is detached first, so a repeated call for the same tool just refreshes its
    // options.
    inside->removeAllChildren();
    if (tool == nullptr)
        return;

    auto& panel = tool->getOptionPanel();
    inside->addAndMakeVisible (panel, -1);
    SxBoundsText::apply (panel, "0, 0, left + parent.width, top + parent.height");
    tool->refreshOptions();
}

void SxToolTabController::setCurrentTool (SxToolRowItem* tool, bool showOptions)
{
    // Without showOptions this only empties the option area; currentTool keeps its value.
    inside->removeAllChildren();
    if (! showOptions || tool == nullptr)
        return;

    // The owner is told of shared tools only; a layer's tool becomes current just in this row.
    if (toolOwner != nullptr && toolOwner->getSharedRowTools().contains (tool))
        toolOwner->setCurrentRowTool (tool);

    currentTool = tool;
    showOptionsOf (tool);
}

void SxToolTabController::setEnabled (bool enabled)
{
    blocking.reset();

    if (! enabled)
    {
        // Added last, the empty component lies over the whole row and catches the clicks meant for
        // the buttons.
        blocking = std::make_unique<juce::Component> ("blockingComponent");
        addAndMakeVisible (*blocking, -1);
        SxBoundsText::apply (*blocking, "0, 0, left + parent.width, top + parent.height");
    }

    // Qualified, because a plain call would enter this method again.
    juce::Component::setEnabled (enabled);
}

void SxToolTabController::toolActiveChanged (SxToolRowItem* tool, bool active)
{
    // Deactivation is ignored: the panel stays until another shown tool becomes active.
    if (active && shownTools.contains (tool))
    {
        currentTool = tool;
        if (optionsShown)
            showOptionsOf (tool);
    }
}

void SxToolTabController::toolDeleted (SxToolRowItem* tool)
{
    if (tool == nullptr)
        return;
    if (currentTool == tool)
    {
        currentTool = nullptr;
        inside->removeAllChildren();
    }
    // The tool is asked for its button, so it must still be alive here. The other buttons keep
    // their places until the next rebuildTools.
    if (shownTools.contains (tool))
    {
        shownTools.removeAllInstancesOf (tool);
        removeChildComponent (&tool->getToolButton());
    }
}
