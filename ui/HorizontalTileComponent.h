#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A strip drawn from three images: the left and right ends at their own
    width, the middle stretched between them, all stretched to the height. */
class HorizontalTileComponent : public juce::Component
{
public:
    HorizontalTileComponent (const juce::Image& leftEnd, const juce::Image& middle, const juce::Image& rightEnd);

    void paint (juce::Graphics&) override;

private:
    juce::Image leftEnd, middle, rightEnd;
};
