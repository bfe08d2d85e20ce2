#pragma once

#include "platform/ImageProperties.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillet::platform
{
/** Pixels as the image library hands them over: 8-bit R, G, B, A per pixel,
    straight alpha, rows top to bottom, width * 4 bytes a row. */
struct DecodedImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /** Resolution, EXIF and colour profile read with the pixels; when
        encoding, what is written into the file. */
    ImageProperties properties;

    bool isValid() const
    {
        return width > 0 && height > 0 && rgba.size() == (size_t) width * (size_t) height * 4;
    }
};
} // namespace quillet::platform
