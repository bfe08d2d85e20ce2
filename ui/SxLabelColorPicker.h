#pragma once

#include "ui/SxColorPicker.h"
#include "ui/SxColorPickerCallback.h"
#include "ui/SxComponent.h"

/** A caption with a colour chip at its right; the chip's colour changes are
    passed on to the callback. Tall: a larger chip with the caption beside
    its middle. */
class SxLabelColorPicker : public SxComponent,
                           public SxColorPickerCallback
{
public:
    SxLabelColorPicker (const juce::String& name, const juce::String& caption, SxColorPickerCallback* callback,
                        bool tall, bool useAlpha);

    void updateFromModel() override { picker.updateFromModel(); }
    void colorChanged (SxColorPicker* source, uint32_t colorWord) override;

    SxColorPicker& getPicker() noexcept { return picker; }
    juce::Label& getCaptionLabel() noexcept { return captionLabel; }

private:
    SxColorPickerCallback* callback;
    juce::Label captionLabel;
    SxColorPicker picker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelColorPicker)
};
