#pragma once

#include "ui/SegmentControllerCallback.h"
#include "ui/SxSegmentButton.h"

#include <memory>
#include <vector>

/** A radio bar of equal segments with captions; a click on another segment
    selects it and tells the callback its index. */
class SegmentController : public juce::Component,
                          public juce::Button::Listener
{
public:
    SegmentController();
    ~SegmentController() override;

    /** Builds one segment per caption; an empty caption shows its 1-based
        position. Replaces any earlier segments; none is selected. */
    void addSegments (const juce::StringArray& captions);

    /** Selects a segment without telling the callback; the index is clamped
        into the segments (a stored index from a file may be anything). */
    void setSelectedIndex (int index);
    /** The selected index, or -1 while none is selected. */
    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getNumSegments() const noexcept { return (int) buttons.size(); }

    /** While disabled, clicks do nothing and the bar is drawn faded. */
    void setSegmentsEnabled (bool shouldBeEnabled);
    bool areSegmentsEnabled() const noexcept { return enabled; }

    void setCallback (SegmentControllerCallback* newCallback) noexcept { callback = newCallback; }

    SxSegmentButton* getSegment (int index) const;
    const juce::StringArray& getCaptions() const noexcept { return captions; }

    void buttonClicked (juce::Button*) override;

    static constexpr float captionFontHeight = 12.0f;

private:
    void select (int index);

    std::vector<std::unique_ptr<SxSegmentButton>> buttons;
    std::vector<std::unique_ptr<juce::Label>> labels;
    juce::StringArray captions;
    bool enabled = true;
    int selectedIndex = -1;
    SegmentControllerCallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentController)
};
