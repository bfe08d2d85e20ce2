#pragma once

#include <juce_core/juce_core.h>

class SxPropertySet;
class SxImageRgbaBytes;

/** The container of projects and presets.

    "VER3": magic, 32-bit offset and 32-bit length of a JPEG thumbnail, the
    binary property set from offset 12, then the thumbnail. "VER2" (older):
    magic, then the binary property set, no thumbnail. All integers are
    little-endian. */
class SxSettingsFile
{
public:
    static constexpr int32_t magicVer3 = 0x33524556;
    static constexpr int32_t magicVer2 = 0x32524556;
    static constexpr int headerSizeVer3 = 12;
    static constexpr int outputBufferSize = 16384;

    enum class Format
    {
        unreadable,  // missing, or shorter than a magic
        ver3,
        ver2,
        other        // neither magic: the caller decides what the file is
    };

    /** Writes a VER3 file with a 400 x 400 thumbnail of thumbnailSource (no
        thumbnail bytes when it is null or empty). The file is written
        beside the target under a temporary name and renamed over it only
        when complete, so a failed write leaves any previous file as it was.
        Returns true on success. */
    static bool write (const juce::File& target, const SxPropertySet& set, const SxImageRgbaBytes* thumbnailSource);

    /** Reads the magic and, for VER3 and VER2, merges the binary set into
        set (a binary part that ends early gives what was read). For other
        the stream is put back where it started and set is untouched. */
    static Format read (juce::InputStream& stream, SxPropertySet& set);
    static Format read (const juce::File& file, SxPropertySet& set);

    /** The thumbnail JPEG of a VER3 file; empty when there is none or when
        the header's offset and length do not lie inside the file. */
    static juce::MemoryBlock readThumbnail (const juce::File& file);
};
