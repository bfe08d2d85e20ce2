/*
 * Paints a two-colour frame and lets mouse clicks through to whatever lies beneath.
 */
#include "ui/WhiteTurquoiseThickBorderComponent.h"

WhiteTurquoiseThickBorderComponent::WhiteTurquoiseThickBorderComponent (const juce::String& name)
    : SxComponent (name)
{
    setInterceptsMouseClicks (false, false);
}

void WhiteTurquoiseThickBorderComponent::paint (juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, getWidth(), getHeight(), 2);
    g.setColour (turquoise());
    // Starts where the white ends: a frame 100 wide gets an inner one of 96.
    g.drawRect (2, 2, getWidth() - 4, getHeight() - 4, 2);
}
