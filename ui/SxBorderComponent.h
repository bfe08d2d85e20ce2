#pragma once

#include "ui/SxComponent.h"

/** A 1-px frame in its colour with a black 1-px frame just inside it. */
class SxBorderComponent : public SxComponent
{
public:
    SxBorderComponent (const juce::String& name, juce::Colour borderColour);

    void paint (juce::Graphics&) override;

private:
    juce::Colour borderColour;
};
