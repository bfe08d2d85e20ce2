#pragma once

#include <cstddef>
#include <cstdint>

/** Colour pixels that the GPU filters read or fill without owning them:
    width * height pixels of four bytes (alpha, red, green, blue, the layout
    of the program's colour buffers), rows top to bottom without padding.
    Byte is uint8_t for pixels to fill, const uint8_t for pixels to read. */
template <typename Byte>
struct BasicRgbaPixelSpan
{
    Byte* data = nullptr;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return data == nullptr || width <= 0 || height <= 0; }
    /** Unchecked: the first pixel of row y. */
    Byte* getLine (int y) const { return data + (size_t) y * (size_t) width * 4; }
};

using RgbaPixelSpan = BasicRgbaPixelSpan<uint8_t>;
using ConstRgbaPixelSpan = BasicRgbaPixelSpan<const uint8_t>;
