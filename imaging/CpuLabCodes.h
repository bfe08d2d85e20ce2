#pragma once

#include <cstddef>
#include <cstdint>

/** The 8-bit Lab codes the shader conversions store, on the CPU: the code
    GPUImageRGBToLabColorConversion's search picks for an sRGB colour (the
    nearest code, or where that does not convert back within a level a code
    nearby that does), and the sRGB colour GPUImageLabToRGBColorConversion
    makes of a code. Computed in single precision as the shaders do, once
    per colour or code met, and kept for the process (two tables of every
    colour, 64 MB each, touched only where colours occur). Safe to use from
    many threads at once. */
namespace CpuLabCodes
{
/** count pixels, bytes in memory order (alpha, red, green, blue): writes
    (alpha, L, a, b); the two may be the same pixels. */
void toLab (const uint8_t* rgbPixels, uint8_t* labPixels, size_t count);
/** count pixels (alpha, L, a, b): writes (alpha, red, green, blue). */
void toRgb (const uint8_t* labPixels, uint8_t* rgbPixels, size_t count);

/** The conversions computed afresh (tests compare them with the tables). */
uint32_t searchCode (int red, int green, int blue);
uint32_t rgbOfCode (int lightness, int a, int b);
} // namespace CpuLabCodes
