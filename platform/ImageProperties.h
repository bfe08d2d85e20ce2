#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace quillet::platform
{
/** What a photo carries besides its pixels and is written back into saved
    pictures: resolution, the EXIF block, the colour profile, XMP and IPTC. */
struct ImageProperties
{
    static constexpr float defaultDpi = 72.0f;
    static constexpr float centimetresPerInch = 2.54f;

    /** The resolution itself when it is usable, else the default. */
    static float usableDpi (float dpi) { return std::isfinite (dpi) && dpi > 0.0f ? dpi : defaultDpi; }

    /** Horizontal and vertical resolution in dots per inch, always positive. */
    float dpiX = defaultDpi;
    float dpiY = defaultDpi;

    /** EXIF in its binary TIFF form (byte-order mark, IFD0 with the Exif, GPS
        and interoperability IFDs), as it sits in a JPEG's APP1 segment after
        "Exif\0\0". Empty when the photo has none. It describes pixels that are
        already upright: its orientation tag, when present, is 1. */
    std::vector<uint8_t> exif;

    /** The embedded ICC profile, empty when there is none. The pixels are in
        the colour space it describes (they are not converted on reading). */
    std::vector<uint8_t> iccProfile;

    /** The XMP packet (all namespaces) as the photo carries it; empty when it
        has none. */
    std::string xmpPacket;

    /** IPTC datasets in their binary IIM form; empty when the photo has none. */
    std::vector<uint8_t> iptc;
};
} // namespace quillet::platform
