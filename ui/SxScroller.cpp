#include "ui/SxScroller.h"

SxScroller::SxScroller (const juce::String& name) : juce::Viewport (name)
{
    setLookAndFeel (&lookAndFeel);
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (200, 200, 200));
}

SxScroller::~SxScroller()
{
    setLookAndFeel (nullptr);
}

void SxScroller::setDragToScroll (bool shouldDrag)
{
    setScrollOnDragMode (shouldDrag ? juce::Viewport::ScrollOnDragMode::all : juce::Viewport::ScrollOnDragMode::never);
}

void SxScroller::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (callback != nullptr)
        callback->scrollerVisibleAreaChanged (this, newVisibleArea);
}
