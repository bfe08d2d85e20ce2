#pragma once

#include "platform/DecodedImage.h"

namespace quillet::platform
{
/** Brings a decoded photo with an embedded colour profile into sRGB (the
    space the program works and saves in) and drops the profile. Pixels
    without a profile are taken as sRGB already. A profile that cannot be
    used (damaged, not RGB) is dropped and the pixels are kept as they are.
    Returns true when the pixels were converted. */
bool convertToSrgb (DecodedImage& image);

/** Converts width x height pixels of bytes alpha, red, green, blue in place
    between an ICC profile (from memory) and sRGB, either way, keeping alpha
    (perceptual intent). A profile that cannot be opened or is not RGB
    converts nothing: false. */
bool convertArgbWithProfile (uint8_t* argb, int width, int height, const std::vector<uint8_t>& profile, bool toSrgb);
} // namespace quillet::platform
