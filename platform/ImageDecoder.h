#pragma once

#include "platform/DecodedImage.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace quillet::platform
{
/** Reads a photo file into straight-alpha RGBA8 pixels with its properties
    (resolution, EXIF, ICC profile).

    Reads every format of the list in PhotoFormats.h: JPEG, PNG, TIFF, BMP,
    PSD (the composite image), JPEG 2000, HEIC/HEIF and AVIF (the primary
    picture), WebP, GIF (the first frame), OpenEXR (linear values shown as
    sRGB, clamped), JPEG XL, the camera raw formats (the raw data itself, never
    the embedded preview) and the image library's other readers. The file's
    contents decide the format, except that ".nef" and ".cr2" files (any case)
    go to the raw decoder first. Any bit
    depth and channel count becomes RGBA8: grey is copied into red, green and
    blue, and a file without alpha is opaque.

    The pixels come out upright: the EXIF orientation is applied (raw photos
    are turned by the raw decoder itself), the kept EXIF says orientation 1 and
    the resolution is swapped along with the sides. */
class ImageDecoder
{
public:
    /** Larger images are refused before any pixel memory is taken: at most
        1 GiB of RGBA pixel data (about 268 million pixels), the one size
        limit of photos in the program. */
    static constexpr int maximumSide = 30000;
    static constexpr int64_t maximumPixels = int64_t { 1 } << 28;

    /** Whether a picture of the declared size may be read; the failure names
        the size. Checked before any pixel memory is taken. */
    static juce::Result checkSize (int64_t width, int64_t height);

    /** Decodes the first image of the file into `image`. On failure `image`
        is left empty and the result carries a message naming the file. */
    static juce::Result decode (const juce::File& file, DecodedImage& image);

    /** True when the file's leading bytes are those of a format this
        decoder reads (or its name is a raw photo's): a cheap look at the
        contents, not a promise that the whole file decodes. */
    static bool recognises (const juce::File& file);

private:
    static juce::Result decodeInto (const juce::File& file, DecodedImage& image);
};
} // namespace quillet::platform
