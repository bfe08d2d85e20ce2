#pragma once

#include "imaging/SxImageRgbaBytes.h"

#include <memory>

/** Photo-like content for the stored-form benchmarks: smooth gradients with a
    little texture, so that deflate works about as hard as on a real picture. */
inline std::unique_ptr<SxImageRgbaBytes> makePhotoLikeImage (int w, int h)
{
    auto image = std::make_unique<SxImageRgbaBytes> (w, h);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            noise = noise * 1664525u + 1013904223u;
            const uint32_t n = (noise >> 28) & 7;
            const uint32_t r = ((uint32_t) (x * 255) / (uint32_t) w + n) & 0xff;
            const uint32_t g = ((uint32_t) (y * 255) / (uint32_t) h + n) & 0xff;
            const uint32_t b = ((uint32_t) ((x + y) * 127) / (uint32_t) (w + h) + n) & 0xff;
            image->setPixel (255u | (r << 8) | (g << 16) | (b << 24), x, y);
        }
    return image;
}
