/*
 * Adapts JUCE's colour selector to the program's look and takes its swatches from the colour
 * history, converting between juce::Colour and the colour word on each read and write. Without a
 * history it reports zero swatches, so none are shown, and a swatch write is ignored.
 */
#include "ui/SxColorSelector.h"

#include "ui/ColorHistoryAddon.h"
#include "ui/SxColorWord.h"
#include "ui/SxSliderLookAndFeel.h"

SxColorSelector::SxColorSelector (bool useAlpha, ColorHistoryAddon* colorHistory)
    : juce::ColourSelector ((useAlpha ? juce::ColourSelector::showAlphaChannel : 0) | juce::ColourSelector::showColourAtTop
                                | juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace,
                            4, 7),
      history (colorHistory)
{
    setName ("SxColorSelector");
    setLookAndFeel (&SxSliderLookAndFeel::getSharedInstance());
    setColour (juce::ColourSelector::backgroundColourId, juce::Colour::greyLevel (0.23f));
    setColour (juce::ColourSelector::labelTextColourId, juce::Colours::white);
}

SxColorSelector::~SxColorSelector()
{
    // The shared look is not owned here, so it is detached before the base class and its child
    // controls are destroyed.
    setLookAndFeel (nullptr);
}

int SxColorSelector::getNumSwatches() const
{
    return history != nullptr ? history->getNumHistoryColors() : 0;
}

juce::Colour SxColorSelector::getSwatchColour (int index) const
{
    return history != nullptr ? SxColorWord::toColour (history->getHistoryColor (index)) : juce::Colour();
}

void SxColorSelector::setSwatchColour (int index, const juce::Colour& newColour)
{
    if (history != nullptr)
        history->setHistoryColor (index, SxColorWord::fromColour (newColour));
}
