#pragma once

#include "ui/SxScrollerCallback.h"
#include "ui/SxScrollerLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A viewport with the toolkit's thumb-only scroll bars that can be dragged
    by its content (with JUCE's momentum) and reports every change of its
    visible area to a callback. */
class SxScroller : public juce::Viewport
{
public:
    explicit SxScroller (const juce::String& name);
    ~SxScroller() override;

    void setScrollerCallback (SxScrollerCallback* newCallback) noexcept { callback = newCallback; }
    /** Lets a drag anywhere on the content scroll it. */
    void setDragToScroll (bool shouldDrag);

    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

private:
    SxScrollerLookAndFeel lookAndFeel;
    SxScrollerCallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScroller)
};
