#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A page button of the tab bars; its images are set by the tab bar. */
class SxTabSegmentButton : public juce::ImageButton
{
public:
    explicit SxTabSegmentButton (const juce::String& name);
};
