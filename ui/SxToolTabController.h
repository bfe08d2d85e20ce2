#pragma once

#include "layers/tools/SxToolCallback.h"
#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxMainTabControllerCallback.h"

#include <memory>

class LayerManager;
class SxTool;

/** The tool row: the shared tools, then the selected layer's tools, a
    separator, and the current tool's options ("toolInsideUIComponent").
    Disabled, a transparent "blockingComponent" covers the row so that no
    click reaches a tool. */
class SxToolTabController : public SxComponent,
                            public SxToolCallback,
                            public SxControlChangedCallback,
                            public SxMainTabControllerCallback
{
public:
    explicit SxToolTabController (LayerManager* layerManager);
    ~SxToolTabController() override;

    void rebuildTools (bool includeLayerTools, bool showOptions);
    void setCurrentTool (SxTool* tool, bool showOptions);
    SxTool* getCurrentTool() const noexcept { return currentTool; }
    /** A tool is going: it leaves the row and is no longer current here. */
    void toolDeleted (SxTool* tool);
    juce::Array<SxTool*> getShownTools() const { return shownTools; }

    /** Enables or disables the row, covering it while disabled. */
    void setEnabled (bool enabled);

    juce::Component& getOptionsComponent() noexcept { return *inside; }
    juce::Component* getBlockingComponent() const noexcept { return blocking.get(); }

    void toolActiveChanged (SxTool* tool, bool active) override;
    void controlChanged (juce::Component*) override {}
    void mainTabSelected (SxMainTabController*, int) override {}

    static constexpr int toolStep = 39;

private:
    void showOptionsOf (SxTool* tool);

    LayerManager* layerManager;
    SxTool* currentTool = nullptr;
    juce::Array<SxTool*> shownTools;
    std::unique_ptr<juce::Component> inside;
    std::unique_ptr<juce::ImageComponent> separator;
    std::unique_ptr<juce::Component> blocking;
    bool optionsShown = true;
};
