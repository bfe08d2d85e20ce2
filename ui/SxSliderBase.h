#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <mutex>

/** The JUCE slider inside every value slider: it writes its value straight
    into a bound model variable and shows small ranges as percentages.

    A range narrower than 3 (the 0-1 effect parameters) reads and takes
    whole percent: 0.57 shows "57", and typing "57" (or "+5x7%" with a "%"
    suffix: everything but digits, points, commas and minus signs is dropped)
    sets 0.57. Wider ranges show and take plain whole numbers. */
class SxSliderBase : public juce::Slider
{
public:
    explicit SxSliderBase (const juce::String& name);
    ~SxSliderBase() override;

    /** Written with the value on every change; not owned, may be null. */
    float* boundFloat = nullptr;
    /** Written with the value truncated to an integer; not owned, may be null. */
    uint8_t* boundByte = nullptr;
    /** Held while the bound variable is written, so that another thread
        copying the model under the same lock never reads it mid-write; not
        owned, may be null. */
    std::mutex* boundLock = nullptr;

    void valueChanged() override;
    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

    /** Applies the shared look again and enables or disables the slider. */
    void setSliderEnabled (bool shouldBeEnabled);

    /** Whether values are shown and typed as percentages of 1. */
    bool showsPercent() const;

    /** The number in a typed text: the suffix and leading "+" signs removed,
        only "0123456789.,-" kept, a comma read as a decimal point. */
    static double parseTypedNumber (const juce::String& text, const juce::String& suffix);
};
