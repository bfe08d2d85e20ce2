#pragma once

#include "ui/SxComponent.h"

/** The message text of an alert: 17-pt, light grey on the dark panel,
    left-justified, up to 8 lines, squeezed to 85 % before it wraps. */
class SxAlertPaintComponent : public SxComponent
{
public:
    SxAlertPaintComponent (const juce::String& name, const juce::String& text);

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;

    static juce::Colour textColour() { return juce::Colour (250, 250, 250); }

private:
    juce::String text;
};
