/*
 * Lays out a caption and a colour chip in one of two sizes and stands between the chip and the
 * outside callback. The chip reports to this object, which passes the colour word on unchanged.
 */
#include "ui/SxLabelColorPicker.h"

#include "ui/SxBoundsText.h"

SxLabelColorPicker::SxLabelColorPicker (const juce::String& name, const juce::String& caption,
                                        SxColorPickerCallback* pickerCallback, bool tall, bool useAlpha)
    : SxComponent (name), callback (pickerCallback), captionLabel ("SxLabelColorPickerLabel", caption),
      picker (name + "Color", this, useAlpha)
{
    SxBoundsText::apply (*this, tall ? "0, 0, left + parent.width, top + 60" : "0, 0, left + parent.width, top + 35");

    captionLabel.setFont (juce::Font (12.0f));
    captionLabel.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    captionLabel.setJustificationType (juce::Justification::centredRight);
    captionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (captionLabel, -1);
    // In the tall form the caption spans y = 60 / 2 - 5 = 25 to 48, beside the middle of the chip,
    // which spans 10 to 60.
    SxBoundsText::apply (captionLabel, tall ? "parent.width - 50 - 10 - 150, (parent.height / 2) - 5, left + 150, top + 23"
                                            : "parent.width - (23  - 1) - 5 - 190, 0, left + 190, top + 23");

    addAndMakeVisible (picker, -1);
    SxBoundsText::apply (picker, tall ? "parent.width - 50 - 1, 10, left + 50, top + 50"
                                      : "parent.width - 23 - 1, 0, left + 23, top + 23");
}

void SxLabelColorPicker::colorChanged (SxColorPicker*, uint32_t colorWord)
{
    // The callback receives the inner picker, not this component, so it must compare the source
    // with getPicker().
    if (callback != nullptr)
        callback->colorChanged (&picker, colorWord);
}
