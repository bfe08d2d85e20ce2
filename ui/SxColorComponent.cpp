/*
 * Stores a packed colour word and converts it to a JUCE colour at each paint.
 */
#include "ui/SxColorComponent.h"

#include "ui/SxColorWord.h"

SxColorComponent::SxColorComponent (const juce::String& name) : SxComponent (name) {}

void SxColorComponent::setColour (uint32_t word)
{
    colourWord = word;
}

void SxColorComponent::paint (juce::Graphics& g)
{
    g.fillAll (SxColorWord::toColour (colourWord));
}
