#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

class ColorHistoryAddon;

/** The colour selector of the pickers, on the slider look, with the colour
    history as its swatches (right-click a swatch to use or set it). */
class SxColorSelector : public juce::ColourSelector
{
public:
    /** history: not owned, may be null (no swatches). */
    SxColorSelector (bool useAlpha, ColorHistoryAddon* history);
    ~SxColorSelector() override;

    int getNumSwatches() const override;
    juce::Colour getSwatchColour (int index) const override;
    void setSwatchColour (int index, const juce::Colour& newColour) override;

private:
    ColorHistoryAddon* history;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxColorSelector)
};
