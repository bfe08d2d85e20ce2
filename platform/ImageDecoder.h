#pragma once

#include "platform/DecodedImage.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace quillet::platform
{
/** Reads a photo file into straight-alpha RGBA8 pixels with its properties
    (resolution, EXIF, ICC profile).

    Reads JPEG, PNG, TIFF, BMP, PSD (the composite image), JPEG 2000 and the
    raw formats NEF and CR2. The file's contents decide the format, except that
    ".nef" and ".cr2" files (any case) go to the raw decoder first. Any bit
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
