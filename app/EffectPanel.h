#pragma once

#include "ui/SxColorComponent.h"
#include "ui/SxMainTabController.h"
#include "ui/SxTabSegmentController.h"

class Layer;

/** "effectControlComponent": the panel at the right that holds the current
    effect's control pages under a title bar with the effect's name and the
    page buttons. It shows one layer's pages at a time; the layer keeps
    owning them. */
class EffectPanel : public SxColorComponent
{
public:
    static constexpr int width = 256;
    static constexpr int titleBarHeight = 30;
    /** Outside the right edge, where it starts and goes when closed. */
    static constexpr const char* closedBounds = "parent.width, topBar.height, left + 256, presetControlComponent.top";
    static constexpr const char* openBounds = "parent.width - 256, topBar.height, left + 256, presetControlComponent.top";

    EffectPanel();
    ~EffectPanel() override;

    /** Shows the layer's pages (the layer has made them) and its type name
        as the title; the page it prefers comes first. */
    void showLayer (Layer& layer);
    /** Forgets the pages before their layer deletes them. */
    void clearLayer();
    Layer* getShownLayer() const noexcept { return shownLayer; }

    juce::String getTitle() const { return titleLabel.getText(); }
    SxMainTabController& getTabs() noexcept { return tabs; }
    SxTabSegmentController& getTabBar() noexcept { return tabBar; }

private:
    SxColorComponent titleBar { "effectTitleBar" };
    juce::Label titleLabel { "effectTitleLabel" };
    SxTabSegmentController tabBar;
    SxMainTabController tabs;
    Layer* shownLayer = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPanel)
};
