#pragma once

#include "ui/SxComponent.h"

class SxLayerPanelCallback;
class SxMainTabComponent;
class SxMainTabControllerCallback;
class SxTabSegmentController;

/** Shows one of a layer's pages at a time. Pages are switched by alpha (all
    stay visible, so their columns keep their layout), and only the page
    shown takes mouse input: a transparent page on top must not take the
    clicks meant for the one beneath. The user's choice becomes the layer's
    preferred page. */
class SxMainTabController : public SxComponent,
                            public juce::MultiTimer
{
public:
    SxMainTabController();
    ~SxMainTabController() override;

    /** The layer whose pages are shown; not owned. */
    void setLayer (SxLayerPanelCallback* newLayer) noexcept { layer = newLayer; }
    SxLayerPanelCallback* getLayer() const noexcept { return layer; }
    /** Links this controller and the tab row to each other. */
    void setTabBar (SxTabSegmentController* bar);
    SxTabSegmentController* getTabBar() const noexcept { return tabBar; }
    void setControllerCallback (SxMainTabControllerCallback* cb) noexcept { callback = cb; }

    void clearTabs();
    /** Adds the page (not owned) hidden, and its tab button to the row. */
    void addTab (SxMainTabComponent* page);
    void selectTab (int index, bool notify);
    /** A click on a page that is not the one shown selects it. */
    void pageClicked (SxMainTabComponent* page);

    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getTabCount() const noexcept { return pages.size(); }
    /** The page at the index, or null (also when the layer has deleted it). */
    SxMainTabComponent* getTab (int index) const noexcept;

    void timerCallback (int) override {}

private:
    SxLayerPanelCallback* layer = nullptr;
    SxTabSegmentController* tabBar = nullptr;
    SxMainTabControllerCallback* callback = nullptr;
    int selectedIndex = -1;
    /** The layer owns its pages and may delete them first. */
    juce::Array<juce::Component::SafePointer<SxMainTabComponent>> pages;
};
