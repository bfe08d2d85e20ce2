#pragma once

#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxMainTabControllerCallback.h"
#include "ui/SxToolCallback.h"

#include <memory>

class SxLayerSelectionCallback;
class SxToolRowCallback;
class SxToolRowItem;

/** The tool row: the shared tools, then the selected layer's tools, a
    separator, and the current tool's options ("toolInsideUIComponent").
    Disabled, a transparent "blockingComponent" covers the row so that no
    click reaches a tool.

    The layer stack (given at construction) tells which layer is selected;
    the tool owner (the holder of the current tool) gives the shared tools
    and takes the current one. Both are borrowed and may be null. */
class SxToolTabController : public SxComponent,
                            public SxToolCallback,
                            public SxControlChangedCallback,
                            public SxMainTabControllerCallback
{
public:
    explicit SxToolTabController (SxLayerSelectionCallback* layerManager);
    ~SxToolTabController() override;

    void setToolOwner (SxToolRowCallback* owner) noexcept { toolOwner = owner; }
    SxToolRowCallback* getToolOwner() const noexcept { return toolOwner; }

    void rebuildTools (bool includeLayerTools, bool showOptions);
    void setCurrentTool (SxToolRowItem* tool, bool showOptions);
    SxToolRowItem* getCurrentTool() const noexcept { return currentTool; }
    /** A tool is going: it leaves the row and is no longer current here. */
    void toolDeleted (SxToolRowItem* tool);
    juce::Array<SxToolRowItem*> getShownTools() const { return shownTools; }

    /** Enables or disables the row, covering it while disabled. */
    void setEnabled (bool enabled);

    juce::Component& getOptionsComponent() noexcept { return *inside; }
    juce::Component* getBlockingComponent() const noexcept { return blocking.get(); }

    void toolActiveChanged (SxToolRowItem* tool, bool active) override;
    void controlChanged (juce::Component*) override {}
    void mainTabSelected (SxMainTabController*, int) override {}

    static constexpr int toolStep = 39;

private:
    void showOptionsOf (SxToolRowItem* tool);
    void forgetShownTools();

    SxLayerSelectionCallback* layerManager;
    SxToolRowCallback* toolOwner = nullptr;
    SxToolRowItem* currentTool = nullptr;
    juce::Array<SxToolRowItem*> shownTools;
    std::unique_ptr<juce::Component> inside;
    std::unique_ptr<juce::ImageComponent> separator;
    std::unique_ptr<juce::Component> blocking;
    bool optionsShown = true;
};
