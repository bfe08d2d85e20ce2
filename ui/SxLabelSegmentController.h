#pragma once

#include "ui/SegmentController.h"
#include "ui/SegmentControllerCallback.h"
#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxLabel.h"

#include <mutex>

/** A captioned segment bar bound to a model integer: a click writes the
    index into it and tells the owner through controlChanged. */
class SxLabelSegmentController : public SxComponent,
                                 public SegmentControllerCallback
{
public:
    /** boundIndex: the model integer, not owned, may be null. */
    SxLabelSegmentController (const juce::String& name, const juce::String& caption, int* boundIndex,
                              bool inlineCaption, bool compact);
    ~SxLabelSegmentController() override;

    void addSegments (const juce::StringArray& captions);

    /** Selects the bound index without notifying anyone; an index outside
        the segments (from a file) is shown clamped and the model is left as
        it is. */
    void updateFromModel() override;

    void segmentChanged (int index, juce::Component* bar) override;

    void setCallback (SxControlChangedCallback* newCallback) noexcept { callback = newCallback; }
    /** Held while the bound integer is written, so another thread copying
        the model under it never reads it mid-write; not owned, may be null. */
    void setBoundLock (std::mutex* lock) noexcept { boundLock = lock; }

    int getSelectedIndex() const noexcept { return selectedIndex; }
    SegmentController& getSegmentController() noexcept { return bar; }
    SxLabel& getCaptionLabel() noexcept { return captionLabel; }

private:
    int* boundIndex;
    std::mutex* boundLock = nullptr;
    SxControlChangedCallback* callback = nullptr;
    SxLabel captionLabel;
    SegmentController bar;
    int selectedIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelSegmentController)
};
