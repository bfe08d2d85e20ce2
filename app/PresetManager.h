#pragma once

#include "app/PresetImageList.h"
#include "app/PresetManagerCallback.h"
#include "ui/EaseComponentAnimator.h"
#include "ui/SegmentController.h"
#include "ui/SegmentControllerCallback.h"
#include "ui/SxScroller.h"
#include "ui/SxScrollerCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxLabel;

/** The effect bar of the browser's header: one segment per effect of the
    current group. */
class PresetSegmentController : public SegmentController
{
public:
    PresetSegmentController();
};

/** The preset browser: a header with the effect bar, the "PRESETS" title
    and the save, delete-mode and randomise buttons, and the thumbnail strip
    in a horizontal scroller between two arrows. It fills the preset panel
    of the main window and slides that panel out of view and back. */
class PresetManager : public juce::Component,
                      public PresetImageListCallback,
                      public SegmentControllerCallback,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public SxScrollerCallback
{
public:
    static constexpr int headerHeight = 28;
    static constexpr int listHeight = 128;
    static constexpr int slideMs = 150;
    static constexpr int slidOutTimerId = 200;
    static constexpr int slidInTimerId = 201;
    static constexpr int segmentChangeTimerId = 350;
    static constexpr int segmentChangeAfterScrollTimerId = 351;
    static constexpr int segmentChangeDelayMs = 400;
    static constexpr const char* upArrowBounds = "0, parent.height - 33, left + 41, top + 30";

    /** settingsForOpenState: where "PresetManagerOpened" is kept (may be null). */
    PresetManager (PresetManagerCallback& callback, juce::PropertiesFile* settingsForOpenState);
    ~PresetManager() override;

    /** Shows the presets of folder; the list rebuilds. */
    void setFolder (const juce::File& folder);
    void rebuild();
    PresetImageList& getList() noexcept { return *list; }
    SxScroller& getScroller() noexcept { return *scroller; }
    PresetSegmentController& getSegments() noexcept { return *segments; }

    /** The panel (this browser's parent) slides below its parent's bottom
        edge, or back; the up arrow shows in the main window while it is out. */
    void slideOut();
    void slideIn();
    bool isShown() const noexcept { return shown; }
    /** The panel is still on its way out or in. */
    bool isSliding() const noexcept { return animator.isAnimating(); }
    /** Places the panel at once, without sliding (start-up). */
    void placeShown (bool show);

    juce::Button* findButton (const juce::String& name) const;
    juce::Button* getUpArrowButton() const noexcept { return upArrowButton.get(); }

    // PresetImageListCallback
    /** Hover previews come with the tooltips: both are help the user may turn off. */
    bool areHoverPreviewsOn() override;
    void presetClicked (const juce::File& preset) override;
    void deleteRequested (const juce::File& preset) override;
    bool isEditingAllowed() override { return callback.isEditingAllowed(); }
    juce::StringArray loadFavourites() override { return callback.loadFavourites(); }
    juce::Image lookFor (const juce::File& preset, int side, bool urgent) override
    {
        return callback.presetLookFor (preset, side, urgent);
    }
    void saveFavourites (const juce::StringArray& names) override { callback.saveFavourites (names); }

    // SegmentControllerCallback
    void segmentChanged (int index, juce::Component* bar) override;

    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;
    void scrollerVisibleAreaChanged (SxScroller*, const juce::Rectangle<int>&) override {}
    void resized() override;

private:
    juce::ImageButton& addHeaderButton (std::unique_ptr<juce::ImageButton>& slot, const juce::String& name,
                                        int glyph, const juce::String& bounds, const juce::String& tooltip);
    void layoutScrollerContent();
    juce::String shownBounds() const;
    juce::String hiddenBounds() const;
    void rememberOpenState (bool open);

    PresetManagerCallback& callback;
    juce::PropertiesFile* settings;
    EaseComponentAnimator animator;
    std::unique_ptr<juce::Component> mainInside, scrollerParent, scrollerContent;
    std::unique_ptr<juce::ImageComponent> header;
    std::unique_ptr<SxScroller> scroller;
    std::unique_ptr<PresetImageList> list;
    std::unique_ptr<PresetSegmentController> segments;
    std::unique_ptr<SxLabel> title;
    std::unique_ptr<juce::ImageButton> leftArrowButton, rightArrowButton, arrowDownButton, upArrowButton,
        addButton, removeButton, randomizeButton;
    int pendingSegment = -1;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
