#pragma once

#include "platform/ImageProperties.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace quillet::platform
{
/** Reads and writes the metadata that travels with a photo (EXIF, resolution,
    ICC profile) with Exiv2. Pixels are the codecs' business; this class only
    touches the metadata of a file that already exists. */
class ImageMetadata
{
public:
    /** What a photo file says about itself. */
    struct FileMetadata
    {
        /** The photo's EXIF without the tags that only describe its stored
            layout (strips, tiles, compression, thumbnails, maker notes, embedded
            XMP/IPTC/profile); its orientation tag is set to 1, because the
            decoder turns the pixels upright. */
        std::vector<uint8_t> exif;
        std::vector<uint8_t> iccProfile;
        std::string xmpPacket;
        std::vector<uint8_t> iptc;
        /** The EXIF orientation as stored in the file, 1 to 8 (1 when absent). */
        int orientation = 1;
        /** Resolution from the EXIF in dots per inch, 0 when absent or unusable. */
        float exifDpiX = 0.0f;
        float exifDpiY = 0.0f;
    };

    /** Reads what the file holds; a file Exiv2 does not know (or a damaged
        one) simply gives empty metadata. */
    static FileMetadata readFromFile (const juce::File& file);

    /** Writes the EXIF block (orientation 1, resolution and pixel dimensions
        brought up to date), the resolution and the ICC profile into an
        existing JPEG, JPEG 2000, PNG or TIFF file. A failure's message is a
        phrase to be put after the file's name. */
    static juce::Result writeToFile (const juce::File& file, const ImageProperties& properties, int width, int height);

    /** The text of one EXIF tag (an Exiv2 key such as "Exif.Image.Make") in an
        EXIF block; empty when the block or the tag is missing. */
    static juce::String exifValue (const std::vector<uint8_t>& exif, const juce::String& key);

    /** Sets one EXIF tag in a block (an empty block starts a new one). False,
        leaving the block unchanged, for an unknown key, a value that does not
        fit the tag's type, or a block that cannot be read. */
    static bool setExifValue (std::vector<uint8_t>& exif, const juce::String& key, const juce::String& value);

    /** An ICC profile whose header is complete, whose stated size is its real
        size and that carries the "acsp" signature. */
    static bool isPlausibleIccProfile (const std::vector<uint8_t>& profile);
};
} // namespace quillet::platform
