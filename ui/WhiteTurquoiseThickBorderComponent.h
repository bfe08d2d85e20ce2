#pragma once

#include "ui/SxComponent.h"

/** A selection frame: 2 px of white outside, 2 px of turquoise inside. */
class WhiteTurquoiseThickBorderComponent : public SxComponent
{
public:
    explicit WhiteTurquoiseThickBorderComponent (const juce::String& name);

    void paint (juce::Graphics&) override;

    static juce::Colour turquoise() { return juce::Colour (78, 191, 208); }
};
