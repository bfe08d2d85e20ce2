/*
 * Paints the checkbox image at half opacity when disabled and ignores the hover and pressed
 * states.
 */
#include "ui/SxCheckboxImageButton.h"

SxCheckboxImageButton::SxCheckboxImageButton (const juce::String& name) : SxImageButton (name) {}

void SxCheckboxImageButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto image = getNormalImage();

    if (image.isNull())
        return;

    // A 190 by 31 button draws into a 31 by 31 square.
    const int side = getHeight();
    g.setOpacity (isEnabled() ? 1.0f : 0.5f);
    g.drawImage (image, juce::Rectangle<float> ((float) side, (float) side),
                 juce::RectanglePlacement::centred);
}
