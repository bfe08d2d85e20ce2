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
} // namespace quillet::platform
