#pragma once

#include "ui/SxImageButton.h"

/** The box of a checkbox: its image drawn as a square of the button's height
    at its left end, so that the caption can sit beside it while the whole
    strip takes the clicks. */
class SxCheckboxImageButton : public SxImageButton
{
public:
    explicit SxCheckboxImageButton (const juce::String& name);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
