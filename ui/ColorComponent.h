#pragma once

#include "ui/SxComponent.h"

/** Fills its whole area with one colour. */
class ColorComponent : public SxComponent
{
public:
    ColorComponent (const juce::String& name, juce::Colour colour);

    void setFillColour (juce::Colour newColour);
    juce::Colour getFillColour() const noexcept { return colour; }

    void paint (juce::Graphics&) override;

private:
    juce::Colour colour;
};
