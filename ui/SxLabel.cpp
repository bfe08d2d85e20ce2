/*
 * Measures afresh on each call, so an earlier result goes stale when text or font changes.
 */
#include "ui/SxLabel.h"

SxLabel::SxLabel (const juce::String& name, const juce::String& text) : juce::Label (name, text) {}

int SxLabel::getTextWidth() const
{
    return getFont().getStringWidth (getText()) + getBorderSize().getLeft();
}
