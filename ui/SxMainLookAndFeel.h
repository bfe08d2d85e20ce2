#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel of the main component and its children: dark tooltips
    with a white frame, and the alert sound only while the modal host allows
    it. Menus are drawn as by LookAndFeel_V2. */
class SxMainLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxMainLookAndFeel() = default;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    /** Plays the system alert sound unless the current modal host has the
        permission cleared. */
    void playAlertSound() override;

    /** The tooltip text laid out left-justified, 13-pt bold, wrapped at 300 px. */
    static juce::TextLayout layoutTooltip (const juce::String& text);

    static juce::Colour tooltipFill() { return juce::Colour (66, 66, 66); }
    static constexpr float tooltipFontHeight = 13.0f;
    static constexpr float tooltipWrapWidth = 300.0f;
};
