/*
 * Holds one message string and draws it; replacing the message also requests a repaint, since a
 * stored string alone changes nothing on screen.
 */
#include "ui/SxAlertPaintComponent.h"

SxAlertPaintComponent::SxAlertPaintComponent (const juce::String& name, const juce::String& t)
    : SxComponent (name), text (t)
{
}

void SxAlertPaintComponent::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void SxAlertPaintComponent::paint (juce::Graphics& g)
{
    g.setFont (17.0f);
    g.setColour (textColour());
    g.setOpacity (1.0f);
    g.drawFittedText (text, getLocalBounds(), juce::Justification::left, 8, 0.85f);
}
