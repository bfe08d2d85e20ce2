// Project files: what is written reads back exactly, the older forms open,
// anything damaged is refused before a document could be touched, and a save
// that cannot be completed leaves the previous file as it was.
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/PixelBlobCodec.h"
#include "presets/ProjectFile.h"
#include "platform/ReaderLimits.h"
#include "presets/SxSettingsFile.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// Creates the folder but not the file, which the "missing" case relies on. The tests share this
// folder, so they need distinct names.
juce::File scratch (const juce::String& name)
{
    auto folder = juce::File (quillet::test::testRootFolder()).getChildFile ("projects");
    folder.createDirectory();
    return folder.getChildFile (name);
}

/** 3 x 2, every byte different. */
SxImageRgbaBytes* photo()
{
    // The caller owns the image and must release() it; PhotoHolder does so.
    auto* image = new SxImageRgbaBytes (3, 2);
    // The 24 bytes run from 10 to 10 + 23 * 9 = 217 without wrapping, so a swapped or shifted byte
    // cannot go unnoticed.
    for (size_t i = 0; i < image->byteCount(); ++i)
        image->data[i] = (uint8_t) (10 + i * 9);
    return image;
}

// Releases the photo even when a failing ASSERT leaves the test early. Do not copy a holder: both
// copies would release the same pointer.
struct PhotoHolder
{
    SxImageRgbaBytes* image = photo();
    ~PhotoHolder() { image->release(); }
};

/** What the main component hands over: stack entries, then colours. */
SxPropertySet documentSet()
{
    // The order of these calls matters, since the round trip checks key positions. Layer keys
    // count from 1, colour keys from 0.
    SxPropertySet set;
    set.setInt ("LayerCount", 1);
    set.setInt ("SelectedLayer", 1);
    set.setText ("ClassName1", "QuilletEffect");
    set.setText ("EffectDictionary1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Effect strokeLength=\"0.25\"/>");
    set.setInt ("SubLayerCount1", 0);
    set.setInt ("totalColors", 2);
    for (int i = 0; i < 2; ++i)
    {
        set.setInt ("ColorRed" + juce::String (i), 200 + i);
        set.setInt ("ColorGreen" + juce::String (i), 100 + i);
        set.setInt ("ColorBlue" + juce::String (i), 50 + i);
        set.setInt ("ColorAlpha" + juce::String (i), 255);
    }
    return set;
}

bool samePixels (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    // The sizes are compared first, so memcmp never runs over buffers of different lengths.
    return a.width == b.width && a.height == b.height && std::memcmp (a.data, b.data, a.byteCount()) == 0;
}

juce::MemoryBlock blobOf (const SxImageRgbaBytes& image)
{
    return PixelBlobCodec::compress (image.data, image.width, image.height, 4);
}

/** The form before the settings file: a word, the XML text, the photo record. */
juce::File writeLegacy (const juce::String& name, const juce::String& xml, bool withTag)
{
    PhotoHolder held;
    const auto blob = blobOf (*held.image);
    juce::MemoryOutputStream out;
    out.writeInt (1);
    // The UTF-8 byte count leaves out the terminator, so the zero that ends the XML is written
    // separately.
    out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    out.writeByte (0);
    if (withTag)
    {
        // With the tag, the photo's length precedes its blob. Without it, the blob simply runs to
        // the end of the file.
        out.writeInt ((int) SxImageRgbaBytes::streamRecordTag);
        out.writeInt ((int) blob.getSize());
    }
    out.write (blob.getData(), blob.getSize());
    const auto file = scratch (name);
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** A VER2 file of the set, cut to keep bytes (all when negative). */
juce::File writeVer2 (const juce::String& name, const SxPropertySet& set, int cutBytes = 0)
{
    juce::MemoryOutputStream out;
    out.writeInt (SxSettingsFile::magicVer2);
    set.writeBinary (out);
    const auto file = scratch (name);
    // Drops cutBytes from the end; the default of 0 keeps the whole file. The value must not
    // exceed the file's size, because the unsigned subtraction would wrap.
    file.replaceWithData (out.getData(), out.getDataSize() - (size_t) cutBytes);
    return file;
}
} // namespace

TEST (ProjectFile, WhatIsSavedOpensAgainExactly)
{
    PhotoHolder held;
    const auto file = scratch ("round.nvp");
    // The last argument is the picture for the thumbnail; a later test passes null there.
    ASSERT_TRUE (ProjectFile::write (file, documentSet(), *held.image, 300.0f, 200.0f, held.image).wasOk());

    auto read = ProjectFile::read (file);
    // Must stop here on failure, since read.photo is dereferenced next.
    ASSERT_TRUE (read.isValid()) << read.error;
    EXPECT_TRUE (samePixels (*read.photo, *held.image));
    EXPECT_FLOAT_EQ (read.dpiX, 300.0f);
    EXPECT_FLOAT_EQ (read.dpiY, 200.0f);
    auto expected = documentSet();
    for (const auto& key : expected.getAllProperties().getAllKeys())
        EXPECT_EQ (read.set.getValue (key), expected.getValue (key)) << key;
    // In order: the stack, the colours, the photo, the resolution.
    const auto keys = read.set.getAllProperties().getAllKeys();
    EXPECT_EQ (keys[0], "LayerCount");
    // The set has 5 stack entries, the colour count and 2 * 4 colour values, 14 in total, so the
    // photo's key has to stand at index 14.
    EXPECT_EQ (keys.indexOf ("ORIG_IMAGE_data"), expected.size());
    EXPECT_EQ (keys[keys.size() - 1], "doc_HeightDPI");

    // The thumbnail follows the set; together they fill the file.
    juce::MemoryOutputStream setBytes;
    // Writing the set that was read once more gives its length in bytes, from which the
    // thumbnail's position is checked.
    ASSERT_TRUE (read.set.writeBinary (setBytes));
    juce::FileInputStream in (file);
    ASSERT_EQ (in.readInt(), SxSettingsFile::magicVer3);
    const auto offset = in.readInt();
    const auto length = in.readInt();
    // Three 4-byte integers precede the set: magic, thumbnail offset and thumbnail length. That is
    // where 12 comes from.
    EXPECT_EQ (offset, 12 + (int) setBytes.getDataSize());
    EXPECT_GT (length, 0);
    EXPECT_EQ ((juce::int64) offset + length, file.getSize());
}

TEST (ProjectFile, OlderFormsOpen)
{
    PhotoHolder held;
    SxPropertySet withPhoto = documentSet();
    ASSERT_TRUE (held.image->writeToProperties (withPhoto, "ORIG_IMAGE", false));
    SxPropertySet withDpi = withPhoto;
    // Set last, so this pair ends the file and can be cut without touching the photo. The height
    // is left out, so dpiY must fall back to 72.
    withDpi.setDouble ("doc_WidthDPI", 150.0f);
    const auto xml = documentSet().toPlistText();

    // The size of the last pair, "doc_WidthDPI\0" "150\0".
    const int lastPair = 13 + 4;
    struct Case
    {
        const char* name;
        juce::File file;
        int layerCount;
        float dpiX;
    };
    // The files are written while this array is being built, before the loop reads them. The last
    // case drops 17 - 2 = 15 bytes: the horizontal resolution is lost and becomes 72, yet the
    // project still opens because the photo is whole.
    const Case cases[] = {
        { "VER2", writeVer2 ("old.nvp", withDpi), 1, 150.0f },
        { "legacy with the IMAG tag", writeLegacy ("tagged.nvp", xml, true), 1, 72.0f },
        { "legacy without it", writeLegacy ("bare.nvp", xml, false), 1, 72.0f },
        { "legacy without properties", writeLegacy ("empty.nvp", SxPropertySet().toPlistText(), true), 0, 72.0f },
        { "cut after the photo", writeVer2 ("cut.nvp", withDpi, lastPair - 2), 1, 72.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = ProjectFile::read (c.file);
        ASSERT_TRUE (read.isValid()) << read.error;
        EXPECT_TRUE (samePixels (*read.photo, *held.image));
        EXPECT_EQ (read.set.getIntValue ("LayerCount", 0), c.layerCount);
        // A legacy photo is read from its own record and must not show up as a property.
        if (c.layerCount == 0)
            EXPECT_EQ (read.set.size(), 0);
        EXPECT_FLOAT_EQ (read.dpiX, c.dpiX);
        EXPECT_FLOAT_EQ (read.dpiY, 72.0f);
    }
}

TEST (ProjectFile, DamagedProjectsAreRefusedWithAReason)
{
    PhotoHolder held;
    SxPropertySet withPhoto = documentSet();
    ASSERT_TRUE (held.image->writeToProperties (withPhoto, "ORIG_IMAGE", false));
    const auto photoText = withPhoto.getValue ("ORIG_IMAGE_data");

    SxPropertySet badBase64 = documentSet();
    badBase64.setText ("ORIG_IMAGE_data", "!!!not base 64!!!");
    SxPropertySet badZlib = documentSet();
    badZlib.setText ("ORIG_IMAGE_data", juce::Base64::toBase64 ("this is not zlib data at all"));
    // The photo's value is the last text: cutting one byte leaves it incomplete.
    juce::MemoryOutputStream photoLast;
    // Here the photo is the last property, so a cut at the end damages the photo itself, unlike
    // the cut in OlderFormsOpen.
    photoLast.writeInt (SxSettingsFile::magicVer2);
    withPhoto.writeBinary (photoLast);
    const auto cutInPhoto = scratch ("cut-photo.nvp");
    cutInPhoto.replaceWithData (photoLast.getData(), photoLast.getDataSize() - 5);

    const auto empty = scratch ("empty-file.nvp");
    empty.replaceWithData ("", 0);
    // A sound photo record follows the broken XML, so the XML alone has to cause the refusal.
    const auto notXml = writeLegacy ("not-xml.nvp", "<plist><dict><key>a</key>", true);

    struct Case
    {
        const char* name;
        juce::File file;
    };
    const Case cases[] = {
        { "missing", scratch ("missing.nvp") },
        { "empty", empty },
        { "legacy XML that does not parse", notXml },
        { "no ORIG_IMAGE", writeVer2 ("no-photo.nvp", documentSet()) },
        { "corrupt base 64", writeVer2 ("base64.nvp", badBase64) },
        { "corrupt zlib", writeVer2 ("zlib.nvp", badZlib) },
        { "cut inside the photo", cutInPhoto },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = ProjectFile::read (c.file);
        EXPECT_FALSE (read.isValid());
        // A refused project hands out no photo, not even a partly filled one.
        EXPECT_EQ (read.photo, nullptr);
        EXPECT_TRUE (read.error.isNotEmpty());
    }

    // Beyond the reader's limit: refused, however well formed.
    const auto good = writeVer2 ("good.nvp", withPhoto);
    // Opening the same file first proves that the lowered limit causes the refusal: the photo
    // needs 3 * 2 * 4 = 24 bytes and 16 are allowed.
    ASSERT_TRUE (ProjectFile::read (good).isValid());
    quillet::readerlimits::setPixelByteLimitForTesting (16);
    EXPECT_FALSE (ProjectFile::read (good).isValid());
    // The limit is shared by the whole process; 0 brings back the normal one for later tests. The
    // check above is an EXPECT so that this line is still reached.
    quillet::readerlimits::setPixelByteLimitForTesting (0);
}

TEST (ProjectFile, ASaveThatCannotBeCompletedLeavesTheOldFile)
{
    PhotoHolder held;
    // A folder of its own lets the loop count files: old.nvp must stay the single one, so a
    // leftover temporary file would be noticed.
    const auto folder = scratch ("locked");
    folder.createDirectory();
    const auto old = folder.getChildFile ("old.nvp");
    // Saved with an empty set and no thumbnail, so a wrongly completed save of documentSet() would
    // change the bytes.
    ASSERT_TRUE (ProjectFile::write (old, SxPropertySet(), *held.image, 72.0f, 72.0f, nullptr).wasOk());
    juce::MemoryBlock before;
    ASSERT_TRUE (old.loadFileAsData (before));

    const auto notAFolder = scratch ("plain-file");
    notAFolder.replaceWithText ("x");
    struct Case
    {
        const char* name;
        // The lambdas capture old and folder by reference, so both must outlive the cases.
        std::function<void()> lock, unlock;
        juce::File target;
    };
    // Making the folder read-only does not extend to its contents, so old.nvp itself stays
    // writable in that case. The last case lowers the limit to 16 bytes: write must refuse a photo
    // that read would not open again.
    const Case cases[] = {
        { "read-only file", [&] { old.setReadOnly (true); }, [&] { old.setReadOnly (false); }, old },
        { "read-only folder", [&] { folder.setReadOnly (true, false); }, [&] { folder.setReadOnly (false, false); }, old },
        { "the folder is a file", [] {}, [] {}, notAFolder.getChildFile ("x.nvp") },
        { "a photo the reader would refuse", [] { quillet::readerlimits::setPixelByteLimitForTesting (16); },
          [] { quillet::readerlimits::setPixelByteLimitForTesting (0); }, old },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.lock();
        const auto result = ProjectFile::write (c.target, documentSet(), *held.image, 72.0f, 72.0f, held.image);
        // Undone before the checks, because a failing ASSERT would otherwise leave the lock or the
        // lowered limit behind for later tests.
        c.unlock();
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        juce::MemoryBlock after;
        ASSERT_TRUE (old.loadFileAsData (after));
        EXPECT_EQ (after, before);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left";
    }
    // An empty text means that the photo fits. 32768 is one above the largest signed 16-bit side,
    // whereas 16000 x 16000 is accepted.
    EXPECT_TRUE (ProjectFile::whyPhotoDoesNotFit (32768, 10).isNotEmpty());
    EXPECT_TRUE (ProjectFile::whyPhotoDoesNotFit (16000, 16000).isEmpty());
}
