#pragma once

#include "ui/SxImageButton.h"

/** An image button with a 12-pt light caption centred a little above its
    middle (at 45 % of its height); the caption lets clicks through. The
    button is as large as its image unless halfSize is set. */
class SxLabelledImageButton : public SxImageButton
{
public:
    SxLabelledImageButton (const juce::String& name, const juce::Image& image, const juce::String& labelName,
                           const juce::String& caption, bool halfSize = false);

    juce::Label& getCaptionLabel() noexcept { return caption; }

private:
    juce::Label caption;
};
