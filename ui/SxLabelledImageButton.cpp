/*
 * Sizes an image button from its image and lays a fixed-size caption over it by means of a bounds
 * text.
 */
#include "ui/SxLabelledImageButton.h"

#include "ui/SxBoundsText.h"

SxLabelledImageButton::SxLabelledImageButton (const juce::String& name, const juce::Image& image,
                                              const juce::String& labelName, const juce::String& text, bool halfSize)
    : SxImageButton (name), caption (labelName, text)
{
    setImage (image);
    // Halving is integer division, so an image 61 px wide gives a button 30 px wide.
    setSize (halfSize ? image.getWidth() / 2 : image.getWidth(), halfSize ? image.getHeight() / 2 : image.getHeight());

    caption.setFont (juce::Font (12.0f));
    caption.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    caption.setJustificationType (juce::Justification::centred);
    caption.setInterceptsMouseClicks (false, false);
    caption.setSize (190, 23);
    addAndMakeVisible (caption, -1);
    // May start left of the button: at a width of 100 the left edge is 50 - 95 = -45.
    SxBoundsText::apply (caption, "(parent.width * 0.5) - (width / 2), (parent.height * 0.45) - (height / 2), left + 190, top + 23");
}
