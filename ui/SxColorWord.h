#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** A colour kept as one 32-bit word: bits 0-7 alpha, 8-15 red, 16-23 green,
    24-31 blue (the bytes of an RGBA pixel read little-endian). */
struct SxColorWord
{
    static juce::Colour toColour (uint32_t word) noexcept
    {
        return juce::Colour::fromFloatRGBA ((float) ((word >> 8) & 0xff) / 255.0f,
                                            (float) ((word >> 16) & 0xff) / 255.0f,
                                            (float) ((word >> 24) & 0xff) / 255.0f,
                                            (float) (word & 0xff) / 255.0f);
    }

    static uint32_t fromColour (juce::Colour colour) noexcept
    {
        return (uint32_t) colour.getAlpha() | ((uint32_t) colour.getRed() << 8)
               | ((uint32_t) colour.getGreen() << 16) | ((uint32_t) colour.getBlue() << 24);
    }
};
