#pragma once

#include "platform/DecodedImage.h"
#include "platform/ImageFormat.h"

#include <juce_core/juce_core.h>

namespace quillet::platform
{
/** Writes a picture as JPEG, JPEG 2000, PNG, TIFF (LZW), WebP, AVIF or JPEG
    XL, with the image's properties: resolution, EXIF block and ICC profile
    (AVIF and JPEG XL: the profile only, as far as their writers take it).

    JPEG is written as RGB (the alpha bytes are ignored: flattening is the
    caller's job), the other formats as RGBA with straight alpha. Quality (0 to
    1) sets the JPEG, JPEG 2000, WebP, AVIF and JPEG XL compression; JPEG
    2000, WebP and JPEG XL at 1 are lossless.

    The file is first written to a hidden sibling and only renamed over the
    target when everything succeeded, so a failed save never damages a file
    that was there before. */
class ImageEncoder
{
public:
    static juce::Result encode (const DecodedImage& image, ImageFileFormat format, float quality, const juce::File& target);
};
} // namespace quillet::platform
