#pragma once

#include "ui/SxControlChangedCallback.h"
#include "ui/SxImageButton.h"
#include "ui/SxLayoutComponent.h"
#include "ui/SxToolCallback.h"

#include <memory>

class SxMainTabComponentCallback;

/** One page of a layer's parameter panel: a column of controls (see
    SxLayoutComponent) with a tab button that the tab bar shows. */
class SxMainTabComponent : public SxLayoutComponent,
                           public SxToolCallback,
                           public SxControlChangedCallback
{
public:
    SxMainTabComponent (bool fullWidth, bool scrollable, int spacing = 6);
    ~SxMainTabComponent() override;

    /** The page name, also the tab button's caption (its tooltip). */
    void setName (const juce::String& newName) override;
    juce::String getTabName() const { return tabName; }

    /** Makes the tab button again with these images (normal, hover, selected). */
    void setTabImages (const juce::Image& normal, const juce::Image& hover, const juce::Image& selected);
    /** "SxHomeTabButton", half the size of the normal image. */
    SxImageButton& getTabButton() noexcept { return *tabButton; }
    const juce::Image& getNormalTabImage() const noexcept { return normalTabImage; }
    const juce::Image& getHoverTabImage() const noexcept { return hoverTabImage; }
    const juce::Image& getSelectedTabImage() const noexcept { return selectedTabImage; }

    /** Told when the page is shown; not owned, may be null. */
    void setPageCallback (SxMainTabComponentCallback* newCallback) noexcept { pageCallback = newCallback; }
    SxMainTabComponentCallback* getPageCallback() const noexcept { return pageCallback; }
    /** Tells the page callback that this page is now the one shown. */
    void notifyShown();

    /** A tool of the page changed state: the page's controls re-read their values. */
    void toolActiveChanged (SxToolRowItem* tool, bool active) override;
    /** A control of the page changed: the page's controls re-read their values. */
    void controlChanged (juce::Component* control) override;

private:
    void makeTabButton();

    juce::String tabName;
    std::unique_ptr<SxImageButton> tabButton;
    juce::Image normalTabImage, hoverTabImage, selectedTabImage;
    SxMainTabComponentCallback* pageCallback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxMainTabComponent)
};
