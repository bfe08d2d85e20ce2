/*
 * Draws two nested rectangles along its edges and declines mouse clicks, so it can lie over other
 * components without blocking them.
 */
#include "ui/SxBorderComponent.h"

SxBorderComponent::SxBorderComponent (const juce::String& name, juce::Colour c)
    : SxComponent (name), borderColour (c)
{
    setInterceptsMouseClicks (false, false);
}

void SxBorderComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawRect (1, 1, getWidth() - 2, getHeight() - 2, 1);
    g.setColour (borderColour);
    g.drawRect (0, 0, getWidth(), getHeight(), 1);
}
