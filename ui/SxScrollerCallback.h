#pragma once

#include <juce_graphics/juce_graphics.h>

class SxScroller;

/** Told by a scroller whenever its visible area changes. */
class SxScrollerCallback
{
public:
    virtual ~SxScrollerCallback() = default;

    virtual void scrollerVisibleAreaChanged (SxScroller* scroller, const juce::Rectangle<int>& visibleArea) = 0;
};
