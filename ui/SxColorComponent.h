#pragma once

#include "ui/SxComponent.h"

#include <cstdint>

/** Fills its whole area with one colour kept as a colour word. */
class SxColorComponent : public SxComponent
{
public:
    explicit SxColorComponent (const juce::String& name);

    /** Stores the colour word; the caller repaints when needed. */
    virtual void setColour (uint32_t colourWord);
    uint32_t getColourWord() const noexcept { return colourWord; }

    void paint (juce::Graphics&) override;

private:
    uint32_t colourWord = 0xFFFFFFFFu;
};
