#pragma once

#include "platform/DecodedImage.h"

#include <juce_core/juce_core.h>

/** WebP and JPEG XL, written with their own libraries: the image library
    writes WebP lossily only and does not know JPEG XL. Both encode into
    memory; the caller puts the bytes on disk. Quality 0 to 1; 1 is lossless
    for both. */
namespace quillet::platform::modernFormatWriters
{
juce::Result encodeWebp (const DecodedImage& image, float quality, std::vector<uint8_t>& encoded);

/** Embeds the image's ICC profile when it has one, else marks the pixels as
    sRGB. */
juce::Result encodeJxl (const DecodedImage& image, const std::vector<uint8_t>& iccProfile, float quality, std::vector<uint8_t>& encoded);
} // namespace quillet::platform::modernFormatWriters
