#pragma once

#include <cstdint>

/** Scaled CIE L*a*b* codes of 8-bit sRGB colours and back, as the shaders
    store them (D65 white, sRGB companding; L* / 100, (a* + 88) / 188 and
    (b* + 110) / 206, each in 0..255), computed through small tables: no
    table of every colour is needed. */
namespace CpuLab
{
/** The codes (lightness, a, b; 0..255, not rounded: the engine keeps them
    exact, as the shaders' search for a code that converts back keeps their
    round trip within a level) of an sRGB colour. */
void toLab (uint8_t red, uint8_t green, uint8_t blue, float& lightness, float& a, float& b);

/** The sRGB colour (0..255, rounded and clamped) of codes (0..255, may be
    fractional). Colours outside sRGB are clamped. */
void toRgb (float lightness, float a, float b, uint8_t& red, uint8_t& green, uint8_t& blue);
} // namespace CpuLab
