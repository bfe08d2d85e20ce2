#pragma once

#include "ui/SxUpdateComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

/** A text button drawn as a rounded rectangle in two colour sets, normal
    and held down. Colours are colour words (alpha in the low byte). */
class SxRoundRectangleButton : public juce::Button,
                               public SxUpdateComponent
{
public:
    SxRoundRectangleButton (const juce::String& name, const juce::String& caption, const juce::String& tooltip,
                            float cornerRadius, uint32_t outlineNormal, uint32_t outlinePressed,
                            uint32_t fillNormal, uint32_t fillPressed);

    /** The dialogs' buttons: corner radius 3, 71 x 22. */
    static std::unique_ptr<SxRoundRectangleButton> makeOkButton (const juce::String& name, const juce::String& caption);
    static std::unique_ptr<SxRoundRectangleButton> makeCancelButton (const juce::String& name, const juce::String& caption);

    static constexpr uint32_t okOutline = 0xD4C34FFFu;          // (79, 195, 212)
    static constexpr uint32_t okFill = 0xD4C451FFu;             // (81, 196, 212)
    static constexpr uint32_t okFillPressed = 0xC0B03DFFu;      // (61, 176, 192)
    static constexpr uint32_t cancelOutline = 0x4B4B4BFFu;      // (75, 75, 75)
    static constexpr uint32_t cancelFill = 0xD4C34FFFu;         // (79, 195, 212)
    static constexpr uint32_t cancelFillPressed = 0x3B3B3BFFu;  // (59, 59, 59)

    /** The caption label, or null when the caption is empty. */
    juce::Label* getCaptionLabel() const noexcept { return captionLabel.get(); }

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Label> captionLabel;
    float cornerRadius;
    uint32_t outlineNormal, outlinePressed, fillNormal, fillPressed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxRoundRectangleButton)
};
