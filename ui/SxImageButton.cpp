/*
 * Uses one image for three states, scaled to the button with its proportions kept.
 */
#include "ui/SxImageButton.h"

SxImageButton::SxImageButton (const juce::String& name) : juce::ImageButton (name) {}

void SxImageButton::setImage (const juce::Image& image)
{
    setImages (false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
}
