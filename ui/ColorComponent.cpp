#include "ui/ColorComponent.h"

ColorComponent::ColorComponent (const juce::String& name, juce::Colour c) : SxComponent (name), colour (c) {}

void ColorComponent::setFillColour (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void ColorComponent::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
