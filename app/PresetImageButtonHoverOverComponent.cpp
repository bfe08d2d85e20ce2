/*
 * Builds the enlarged preview once, in its constructor: a name label in a strip at the top and the
 * given picture below it, on a fixed square.
 */
#include "app/PresetImageButtonHoverOverComponent.h"

#include "ui/SxBoundsText.h"

PresetImageButtonHoverOverComponent::PresetImageButtonHoverOverComponent (const juce::String& presetName,
                                                                          const juce::Image& picture)
    : SxColorComponent ("PresetImageButtonHoverOverComponent")
{
    setColour (52u << 24 | 52u << 16 | 52u << 8 | 0xFFu);
    setSize (side, side);
    // The second false extends this to the label and picture, which could otherwise still catch
    // the pointer.
    setInterceptsMouseClicks (false, false);

    nameLabel.setText (presetName, juce::dontSendNotification);
    nameLabel.setFont (juce::Font (13.0f));
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    nameLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (nameLabel);
    SxBoundsText::apply (nameLabel, "0, 0, parent.width, 22");

    // The centred placement fits the whole picture and keeps its proportions.
    pictureComponent.setImage (picture, juce::RectanglePlacement::centred);
    addAndMakeVisible (pictureComponent);
    SxBoundsText::apply (pictureComponent, "0, 22, parent.width, parent.height");
}
