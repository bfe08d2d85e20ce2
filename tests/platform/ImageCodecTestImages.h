/*
 * Builds test input in memory: a computed RGBA picture, and byte-exact TIFF, PSD and BMP files put
 * together field by field without an image library. Decoders can thus be tested against files that
 * the project's own encoder did not write. The PSD and BMP builders read their colours through
 * pixelAt from a decoded picture, whereas the TIFF builder takes raw sample bytes from its caller.
 * The results are plain byte vectors, which writeBytes puts on disk.
 */
#pragma once

// Small pictures and hand-made files for the image codec tests.

#include "platform/DecodedImage.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace quillet::test
{
/** A picture with a colour gradient and an alpha ramp from 0 to 255 across it. */
inline platform::DecodedImage gradientImage (int width = 37, int height = 33, bool opaque = false)
{
    platform::DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize ((size_t) width * (size_t) height * 4);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            auto* pixel = image.rgba.data() + ((size_t) y * (size_t) width + (size_t) x) * 4;
            // Reaches the full range at the last column: with width 37, x = 18 gives 127 and x =
            // 36 gives 255. The max keeps a picture one pixel wide from dividing by zero.
            pixel[0] = (uint8_t) (x * 255 / std::max (1, width - 1));
            pixel[1] = (uint8_t) (y * 255 / std::max (1, height - 1));
            // Depends on both axes, so mirrored or turned pictures differ. Up to 64 by 64 it stays
            // between 2 and 254; at a difference of 64 the sum reaches 256 and the cast wraps it
            // to 0.
            pixel[2] = (uint8_t) (128 + (x - y) * 2);
            pixel[3] = opaque ? 255 : (uint8_t) (x * 255 / std::max (1, width - 1));
        }
    }
    return image;
}

inline const uint8_t* pixelAt (const platform::DecodedImage& image, int x, int y)
{
    // Points at the four RGBA bytes inside the picture's own buffer, so it is valid only while
    // that buffer lives unchanged. Coordinates are not checked.
    return image.rgba.data() + ((size_t) y * (size_t) image.width + (size_t) x) * 4;
}

/** A baseline, uncompressed, single-strip little-endian TIFF. */
struct TiffFixture
{
    int width = 1;
    int height = 1;
    int samplesPerPixel = 3;
    int bitsPerSample = 8;
    int sampleFormat = 1;   // 1 unsigned integer, 3 floating point
    int photometric = 2;    // 1 grey (black is zero), 2 RGB
    int extraSamples = -1;  // -1 none, 1 associated alpha, 2 unassociated alpha
    int orientation = 0;    // 0 leaves the tag out
    int dpiX = 0, dpiY = 0; // 0 leaves the resolution tags out
    // Samples as they go into the strip, already little-endian where they are wider than a byte.
    // The caller must supply as many bytes as the fields above imply; the byte count in the file
    // is simply this size.
    std::vector<uint8_t> pixels;

    std::vector<uint8_t> bytes() const
    {
        struct Entry { uint16_t tag, type; uint32_t count, value; };
        constexpr uint16_t shortType = 3, longType = 4, rationalType = 5;
        const auto spp = (uint32_t) samplesPerPixel;

        std::vector<Entry> entries;
        std::vector<uint8_t> extra; // arrays that do not fit into an entry
        // Must equal the number of entries pushed below, because the offsets are worked out from
        // it before the entries exist. Eleven are unconditional, and a resolution adds three: both
        // axes and the unit. A new tag has to be counted here too.
        const int entryCount = 11 + (orientation > 0) + (extraSamples > 0) + (dpiX > 0 ? 3 : 0);
        // File header, entry count, 12 bytes per entry and the offset of the next directory.
        // Eleven entries give 8 + 2 + 132 + 4 = 146.
        const uint32_t extraStart = 8 + 2 + (uint32_t) entryCount * 12 + 4;

        const auto shortArray = [&] (uint16_t tag, int value)
        {
            // An entry has room for four bytes, so one or two shorts are stored in place. Two
            // samples of 8 bits become 0x00080008; three samples need six bytes and go to the
            // extra block.
            if (spp <= 2)
            {
                entries.push_back ({ tag, shortType, spp, spp == 1 ? (uint32_t) value : (uint32_t) (value | (value << 16)) });
                return;
            }
            entries.push_back ({ tag, shortType, spp, extraStart + (uint32_t) extra.size() });
            for (uint32_t i = 0; i < spp; ++i)
                append16 (extra, (uint16_t) value);
        };
        const auto rational = [&] (uint16_t tag, int value)
        {
            // The offset must be taken before the number is appended, since it is the current end
            // of the extra block.
            entries.push_back ({ tag, rationalType, 1, extraStart + (uint32_t) extra.size() });
            append32 (extra, (uint32_t) value);
            append32 (extra, 1);
        };

        // TIFF wants entries in ascending tag order, which is why the optional ones are tested in
        // between and not gathered at the end.
        entries.push_back ({ 256, longType, 1, (uint32_t) width });
        entries.push_back ({ 257, longType, 1, (uint32_t) height });
        shortArray (258, bitsPerSample);
        entries.push_back ({ 259, shortType, 1, 1 });
        entries.push_back ({ 262, shortType, 1, (uint32_t) photometric });
        // The pixels follow the extra block, whose size is not yet known, so this entry gets 0 now
        // and its real offset once all arrays are in.
        const auto stripOffsetIndex = entries.size();
        entries.push_back ({ 273, longType, 1, 0 });
        if (orientation > 0)
            entries.push_back ({ 274, shortType, 1, (uint32_t) orientation });
        entries.push_back ({ 277, shortType, 1, spp });
        entries.push_back ({ 278, longType, 1, (uint32_t) height });
        entries.push_back ({ 279, longType, 1, (uint32_t) pixels.size() });
        // dpiX alone decides; a dpiY without it is left out.
        if (dpiX > 0)
        {
            rational (282, dpiX);
            rational (283, dpiY);
        }
        entries.push_back ({ 284, shortType, 1, 1 });
        if (dpiX > 0)
            entries.push_back ({ 296, shortType, 1, 2 });
        if (extraSamples > 0)
            entries.push_back ({ 338, shortType, 1, (uint32_t) extraSamples });
        shortArray (339, sampleFormat);
        // With three samples and no resolution the two arrays take 12 bytes, so the pixels start
        // at 146 + 12 = 158.
        entries[stripOffsetIndex].value = extraStart + (uint32_t) extra.size();

        std::vector<uint8_t> file { 'I', 'I', 42, 0 };
        append32 (file, 8);
        append16 (file, (uint16_t) entries.size());
        for (const auto& entry : entries)
        {
            append16 (file, entry.tag);
            append16 (file, entry.type);
            append32 (file, entry.count);
            // Writing 32 bits also suits a single short: in little-endian order its two bytes come
            // first, where readers look for them.
            append32 (file, entry.value);
        }
        append32 (file, 0);
        // Extra data first, then pixels: the offsets computed above rely on this order.
        file.insert (file.end(), extra.begin(), extra.end());
        file.insert (file.end(), pixels.begin(), pixels.end());
        return file;
    }

    static void append16 (std::vector<uint8_t>& out, uint16_t value)
    {
        out.push_back ((uint8_t) value);
        out.push_back ((uint8_t) (value >> 8));
    }

    static void append32 (std::vector<uint8_t>& out, uint32_t value)
    {
        append16 (out, (uint16_t) value);
        append16 (out, (uint16_t) (value >> 16));
    }
};

inline void appendBigEndian (std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Most significant byte first: 33 in two bytes gives 00 21. Bits above the requested width are
    // dropped.
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back ((uint8_t) (value >> (8 * i)));
}

/** A flat RGB Photoshop file with only its composite image (no layers). */
inline std::vector<uint8_t> psdBytes (const platform::DecodedImage& image)
{
    std::vector<uint8_t> file { '8', 'B', 'P', 'S' };
    appendBigEndian (file, 1, 2);                // version
    file.insert (file.end(), 6, 0);              // reserved
    appendBigEndian (file, 3, 2);                // channels
    appendBigEndian (file, (uint32_t) image.height, 4);
    appendBigEndian (file, (uint32_t) image.width, 4);
    appendBigEndian (file, 8, 2);                // bits per channel
    appendBigEndian (file, 3, 2);                // RGB mode
    appendBigEndian (file, 0, 4);                // colour mode data
    appendBigEndian (file, 0, 4);                // image resources
    appendBigEndian (file, 0, 4);                // layers and masks
    appendBigEndian (file, 0, 2);                // raw composite, planar
    // Planar means the complete red plane, then green, then blue. Alpha is not written, in keeping
    // with the three channels declared in the header.
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                file.push_back (pixelAt (image, x, y)[c]);
    return file;
}

/** A 24-bit bottom-up Windows bitmap. */
inline std::vector<uint8_t> bmpBytes (const platform::DecodedImage& image)
{
    const auto little = [] (std::vector<uint8_t>& out, uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back ((uint8_t) (value >> (8 * i)));
    };
    // Bitmap rows are padded to a multiple of four bytes: 37 pixels take 111, rounded up to 112.
    const int rowBytes = (image.width * 3 + 3) & ~3;
    const uint32_t pixelBytes = (uint32_t) (rowBytes * image.height);

    std::vector<uint8_t> file { 'B', 'M' };
    // The 54 bytes are the 14-byte file header and the 40-byte info header. A 37 by 33 picture
    // adds 33 rows of 112, giving 3750.
    little (file, 54 + pixelBytes, 4);
    little (file, 0, 4);
    little (file, 54, 4);
    little (file, 40, 4);
    little (file, (uint32_t) image.width, 4);
    little (file, (uint32_t) image.height, 4);
    little (file, 1, 2);
    little (file, 24, 2);
    little (file, 0, 4);
    little (file, pixelBytes, 4);
    little (file, 2835, 4);
    little (file, 2835, 4);
    little (file, 0, 4);
    little (file, 0, 4);
    // A positive height in the header means bottom-up storage, so the last row is written first.
    for (int y = image.height - 1; y >= 0; --y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            const auto* pixel = pixelAt (image, x, y);
            // Bitmaps store blue, green, red.
            file.insert (file.end(), { pixel[2], pixel[1], pixel[0] });
        }
        file.insert (file.end(), (size_t) (rowBytes - image.width * 3), 0);
    }
    return file;
}

inline void writeBytes (const juce::File& file, const std::vector<uint8_t>& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}
} // namespace quillet::test
