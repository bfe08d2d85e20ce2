#include "ui/SxMainTabController.h"

#include "ui/SxBoundsText.h"
#include "ui/SxLayerPanelCallback.h"
#include "ui/SxMainTabComponent.h"
#include "ui/SxMainTabControllerCallback.h"
#include "ui/SxTabSegmentController.h"

SxMainTabController::SxMainTabController() : SxComponent ("SxMainTabController") {}

SxMainTabController::~SxMainTabController()
{
    if (tabBar != nullptr)
        tabBar->setOwner (nullptr);
    removeAllChildren();
}

void SxMainTabController::setTabBar (SxTabSegmentController* bar)
{
    // The old row loses its owner before the new one gets it, so passing the same row again leaves
    // it linked.
    if (tabBar != nullptr)
        tabBar->setOwner (nullptr);
    tabBar = bar;
    if (tabBar != nullptr)
        tabBar->setOwner (this);
}

void SxMainTabController::clearTabs()
{
    removeAllChildren();
    pages.clear();
    if (tabBar != nullptr)
        tabBar->clearButtons();
    selectedIndex = -1;
}

SxMainTabComponent* SxMainTabController::getTab (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, pages.size()) ? pages.getReference (index).getComponent() : nullptr;
}

void SxMainTabController::addTab (SxMainTabComponent* page)
{
    if (page == nullptr)
        return;
    for (auto& p : pages)
        if (p == page)
            return;

    pages.add (page);
    addAndMakeVisible (page, -1);
    page->setComponentID (page->getTabName());
    SxBoundsText::apply (*page, "0, 0, parent.width, parent.height");
    page->setAlpha (0.0f);
    page->setInterceptsMouseClicks (false, false);

    if (tabBar != nullptr)
        tabBar->addButton (&page->getTabButton());
}

void SxMainTabController::selectTab (int index, bool notify)
{
    auto* page = getTab (index);
    if (index == selectedIndex || page == nullptr)
        return;

    if (tabBar != nullptr)
        tabBar->selectTab (index, false, false);

    // At first selectedIndex is -1, for which getTab gives null, so the first selection has no old
    // page to hide.
    if (auto* old = getTab (selectedIndex))
    {
        old->setAlpha (0.0f);
        old->setInterceptsMouseClicks (false, false);
    }

    page->setAlpha (1.0f);
    page->setInterceptsMouseClicks (true, true);
    page->toFront (false);
    // Set before the layer, the page and the callback are told, so getSelectedIndex() already
    // gives them the new page.
    selectedIndex = index;

    if (notify && layer != nullptr)
        layer->setPreferredTab (index);

    page->notifyShown();

    if (callback != nullptr)
        callback->mainTabSelected (this, index);
}

void SxMainTabController::pageClicked (SxMainTabComponent* page)
{
    for (int index = 0; index < pages.size(); ++index)
        if (pages.getReference (index) == page && index != selectedIndex)
            selectTab (index, true);
}
