/*
 * Stores a property set in a container that starts with a magic number, followed in VER3 by the
 * offset and length of a JPEG thumbnail, then the binary set and the JPEG. Writing fills a
 * temporary file and swaps it in at the end. Reading recognises the format by the magic and hands
 * the rest to the set, while readThumbnail uses the offset to reach the picture without parsing
 * the set.
 */
#include "presets/SxSettingsFile.h"

#include "imaging/SxImageRgbaBytes.h"
#include "presets/SettingsThumbnail.h"
#include "presets/SxPropertySet.h"

#include <limits>

bool SxSettingsFile::write (const juce::File& target, const SxPropertySet& set, const SxImageRgbaBytes* thumbnailSource)
{
    if (target == juce::File() || target.isDirectory())
        return false;
    if (! target.getParentDirectory().createDirectory())
        return false;

    const juce::MemoryBlock thumbnail = thumbnailSource != nullptr ? SettingsThumbnail::encodeJpeg (*thumbnailSource)
                                                                   : juce::MemoryBlock();

    // Every early return below leaves the target as it was, and the temporary file is deleted by
    // its destructor. The inner block closes the stream before the swap, since Windows does not
    // normally replace a file from one that is still open.
    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile(), outputBufferSize);
        if (! out.openedOk())
            return false;

        // The two zeros hold the place of the thumbnail's offset and length, known only once the
        // set is written. With an 8-byte set and a 1000-byte JPEG they become 20 and 1000.
        bool ok = out.writeInt (magicVer3) && out.writeInt (0) && out.writeInt (0)
               && set.writeBinary (out);
        out.flush();
        const auto thumbnailOffset = out.getPosition();
        // An empty block has no data pointer, which the stream refuses to take.
        if (thumbnail.getSize() > 0)
            ok = ok && out.write (thumbnail.getData(), thumbnail.getSize());
        const auto end = out.getPosition();

        // Offsets travel as signed 32-bit integers.
        ok = ok && end <= std::numeric_limits<int32_t>::max();
        ok = ok && out.setPosition (4)
                && out.writeInt ((int) thumbnailOffset)
                && out.writeInt ((int) (end - thumbnailOffset));
        // Buffered bytes may fail to reach the disk only now, so the status is checked after this
        // flush.
        out.flush();
        if (! ok || out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

SxSettingsFile::Format SxSettingsFile::read (juce::InputStream& stream, SxPropertySet& set)
{
    const auto start = stream.getPosition();
    uint8_t magicBytes[4];
    if (stream.read (magicBytes, 4) != 4)
    {
        stream.setPosition (start);
        return Format::unreadable;
    }

    const auto magic = (int32_t) juce::ByteOrder::littleEndianInt (magicBytes);
    if (magic == magicVer3)
    {
        uint8_t thumbnailFields[8];
        // The file still counts as VER3 when it ends here; the set is simply left unchanged.
        if (stream.read (thumbnailFields, 8) != 8)
            return Format::ver3;
        set.readBinary (stream);
        return Format::ver3;
    }
    if (magic == magicVer2)
    {
        set.readBinary (stream);
        return Format::ver2;
    }
    // Going back lets the caller read the same bytes as another format.
    stream.setPosition (start);
    return Format::other;
}

SxSettingsFile::Format SxSettingsFile::read (const juce::File& file, SxPropertySet& set)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return Format::unreadable;
    return read (in, set);
}

juce::MemoryBlock SxSettingsFile::readThumbnail (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};
    uint8_t header[headerSizeVer3];
    if (in.read (header, headerSizeVer3) != headerSizeVer3 || (int32_t) juce::ByteOrder::littleEndianInt (header) != magicVer3)
        return {};

    // The fields are read as signed, so a negative offset stays negative and fails the range
    // check.
    const auto offset = (int64_t) (int32_t) juce::ByteOrder::littleEndianInt (header + 4);
    const auto length = (int64_t) (int32_t) juce::ByteOrder::littleEndianInt (header + 8);
    const auto fileSize = in.getTotalLength();
    // In a file of 1020 bytes, offset 20 allows a length of 1000 but not 1001. A length of 0, as
    // written without a thumbnail, gives an empty block.
    if (offset < headerSizeVer3 || length <= 0 || offset > fileSize || length > fileSize - offset)
        return {};

    juce::MemoryBlock jpeg;
    if (! in.setPosition (offset) || in.readIntoMemoryBlock (jpeg, (ssize_t) length) != (size_t) length)
        return {};
    return jpeg;
}
