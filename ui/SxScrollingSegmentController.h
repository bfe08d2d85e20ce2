#pragma once

#include "ui/SegmentControllerCallback.h"
#include "ui/SxImageButton.h"
#include "ui/SxScroller.h"
#include "ui/SxScrollerCallback.h"
#include "ui/SxSegmentButton.h"

#include <memory>
#include <vector>

/** A bar of fixed-width segments that scrolls sideways when it does not fit
    (the preset browser's category bar). Arrows at the ends show that there
    is more to see and scroll by a page. Every click on a segment is
    reported, also on the selected one. */
class SxScrollingSegmentController : public juce::Component,
                                     public juce::Button::Listener,
                                     public SxScrollerCallback
{
public:
    explicit SxScrollingSegmentController (bool centred);
    ~SxScrollingSegmentController() override;

    void setSegmentWidth (int width) noexcept { segmentWidth = juce::jmax (1, width); }
    int getSegmentWidth() const noexcept { return segmentWidth; }

    /** Builds the segments (replacing earlier ones) and selects the first. */
    void addSegments (const juce::StringArray& captions);
    int getNumSegments() const noexcept { return (int) buttons.size(); }

    /** Selects without reporting; clamped into the segments. */
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    void setSegmentsEnabled (bool shouldBeEnabled);
    void setCallback (SegmentControllerCallback* newCallback) noexcept { callback = newCallback; }

    SxSegmentButton* getSegment (int index) const;
    SxScroller* getScroller() const noexcept { return scroller.get(); }
    juce::Button& getLeftArrow() noexcept { return leftArrow; }
    juce::Button& getRightArrow() noexcept { return rightArrow; }
    int getRowWidth() const noexcept { return segmentWidth * (int) buttons.size(); }

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void scrollerVisibleAreaChanged (SxScroller*, const juce::Rectangle<int>&) override;

private:
    void select (int index);
    void updateArrows();
    void scrollByPage (int direction);

    const bool centred;
    int segmentWidth = 50;
    bool enabled = true;
    int selectedIndex = -1;
    SegmentControllerCallback* callback = nullptr;

    juce::ImageComponent topStrip, bottomStrip, body;
    std::unique_ptr<SxScroller> scroller;
    std::unique_ptr<juce::Component> row;
    std::vector<std::unique_ptr<SxSegmentButton>> buttons;
    std::vector<std::unique_ptr<juce::Label>> labels;
    SxImageButton leftArrow { "leftArrowButton" };
    SxImageButton rightArrow { "rightArrowButton" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScrollingSegmentController)
};
