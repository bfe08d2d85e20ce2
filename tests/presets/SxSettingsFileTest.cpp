/*
 * Writes settings files and takes them apart again to pin down their layout: a four-byte magic,
 * the thumbnail's offset and length, the binary property set, then the JPEG thumbnail. The main
 * test checks a file both with a separate parser and with the program's own reader, so an error
 * shared by writer and reader would still show. Other tests feed the reader older, cut or foreign
 * data and look at the format it reports, or cover replacing a file and thumbnail fields that
 * point to the wrong place.
 */
#include "imaging/SxImageRgbaBytes.h"
#include "presets/SettingsThumbnail.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // The name may contain subfolders; they are created here, so a test can write to the file
    // straight away.
    juce::File testFile (const std::string& name)
    {
        const auto file = juce::File (quillet::test::testRootFolder()).getChildFile ("settings").getChildFile (name);
        file.getParentDirectory().createDirectory();
        return file;
    }

    Bytes fileBytes (const juce::File& file)
    {
        std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
        return Bytes (std::istreambuf_iterator<char> (in), {});
    }

    // at() throws beyond the end, so a file that is too short fails the test instead of being read
    // past its data. The low byte comes first: 56 45 52 33 gives 0x33524556.
    uint32_t le32 (const Bytes& b, size_t at)
    {
        return (uint32_t) b.at (at) | ((uint32_t) b.at (at + 1) << 8) | ((uint32_t) b.at (at + 2) << 16) | ((uint32_t) b.at (at + 3) << 24);
    }

    /** A reader written from the file layout alone, sharing no code with the
        program: header fields, the pairs of the binary set and where it ends. */
    struct IndependentVer3
    {
        std::string magic;
        uint32_t thumbnailOffset = 0, thumbnailLength = 0;
        std::vector<std::pair<std::string, std::string>> pairs;
        // One past the last terminator, which is where the thumbnail has to start.
        size_t binaryEnd = 0;

        explicit IndependentVer3 (const Bytes& b)
        {
            magic.assign (b.begin(), b.begin() + 4);
            thumbnailOffset = le32 (b, 4);
            thumbnailLength = le32 (b, 8);
            const uint32_t count = le32 (b, 12);
            size_t at = 16;
            auto text = [&] {
                std::string s;
                while (b.at (at) != 0)
                    s.push_back ((char) b[at++]);
                ++at;
                return s;
            };
            for (uint32_t i = 0; i < count; ++i)
            {
                // Two statements, because the evaluation order of function arguments is not fixed
                // and the key must be read before the value.
                auto k = text();
                auto v = text();
                pairs.emplace_back (k, v);
            }
            binaryEnd = at;
        }
    };

    std::unique_ptr<SxImageRgbaBytes> threeBands (int w, int h)
    {
        // Left quarter green, middle half red, right quarter blue, all opaque.
        auto image = std::make_unique<SxImageRgbaBytes> (w, h);
        // From the low byte up a pixel holds alpha, red, green and blue. With w = 80, x below 20
        // is green, below 60 red, and the rest blue.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->setPixel (x < w / 4 ? 0x00ff00ffu : x < w * 3 / 4 ? 0x0000ffffu : 0xff0000ffu, x, y);
        return image;
    }
}

TEST (SxSettingsFile, Ver3FileMatchesTheLayoutByteForByte)
{
    SxPropertySet set;
    set.setText ("layerName", "");
    set.setDouble ("strength", 0.5f);
    set.setText ("grungeFileName", "cloud-01");
    auto composite = threeBands (80, 40);

    const auto file = testFile ("project.nvp");
    ASSERT_TRUE (SxSettingsFile::write (file, set, composite.get()));

    const auto bytes = fileBytes (file);
    const IndependentVer3 parsed (bytes);
    EXPECT_EQ (parsed.magic, "VER3");
    EXPECT_EQ (le32 (bytes, 0), 0x33524556u);
    const std::vector<std::pair<std::string, std::string>> expectedPairs {
        { "layerName", "" }, { "strength", "0.5" }, { "grungeFileName", "cloud-01" }
    };
    EXPECT_EQ (parsed.pairs, expectedPairs);

    juce::MemoryOutputStream binary;
    set.writeBinary (binary);
    // The offset counts from the start of the file: 12 header bytes plus the set with its count.
    // The set takes 4 + 11 + 13 + 24 = 52 bytes here, so the thumbnail starts at 64.
    EXPECT_EQ (parsed.thumbnailOffset, 12u + binary.getDataSize());
    EXPECT_EQ (parsed.thumbnailOffset, parsed.binaryEnd);
    EXPECT_EQ ((size_t) parsed.thumbnailOffset + parsed.thumbnailLength, bytes.size());
    ASSERT_GT (parsed.thumbnailLength, 4u);
    // A JPEG stream starts with the marker ff d8.
    EXPECT_EQ (bytes[parsed.thumbnailOffset], 0xff);
    EXPECT_EQ (bytes[parsed.thumbnailOffset + 1], 0xd8);

    const auto jpeg = juce::ImageFileFormat::loadFrom (bytes.data() + parsed.thumbnailOffset, parsed.thumbnailLength);
    ASSERT_TRUE (jpeg.isValid());
    EXPECT_EQ (jpeg.getWidth(), 400);
    EXPECT_EQ (jpeg.getHeight(), 400);

    const auto thumbnail = SxSettingsFile::readThumbnail (file);
    EXPECT_EQ (thumbnail.getSize(), parsed.thumbnailLength);

    SxPropertySet back;
    EXPECT_EQ (SxSettingsFile::read (file, back), SxSettingsFile::Format::ver3);
    EXPECT_EQ (back.getAllProperties(), set.getAllProperties());
}

TEST (SxSettingsFile, ThumbnailCoversTheSquareCentred)
{
    // 2:1, so the cover is 800 x 400 and the outer quarters are cut off.
    const auto square = SettingsThumbnail::render (*threeBands (200, 100));
    ASSERT_NE (square, nullptr);
    EXPECT_EQ (square->width, 400);
    EXPECT_EQ (square->height, 400);
    // The height of 100 is scaled by 4 to 400, which makes the width 800. Cutting 200 columns from
    // each side removes exactly the green and blue bands, so even the corners are red.
    for (auto [x, y] : { std::pair { 0, 0 }, { 399, 399 }, { 200, 200 }, { 0, 399 } })
        EXPECT_EQ (square->getPixel (x, y), 0x0000ffffu) << x << "," << y;

    // A transparent source replaces the black and lets the grey show.
    SxImageRgbaBytes clear (10, 10);
    EXPECT_EQ (SettingsThumbnail::render (clear)->getPixel (5, 5), 0x7f7f7f7fu);
    // A source without pixels gives null, not a blank square.
    EXPECT_EQ (SettingsThumbnail::render (SxImageRgbaBytes()), nullptr);
}

TEST (SxSettingsFile, ReadsVer2AndLeavesOtherFilesToTheCaller)
{
    juce::MemoryOutputStream ver2;
    // VER2 has no thumbnail fields, so the count of the set follows the magic directly.
    // writeString ends each text with a zero byte, as the binary set needs.
    ver2.writeInt (SxSettingsFile::magicVer2);
    ver2.writeInt (1);
    ver2.writeString ("strokeStyle");
    ver2.writeString ("1");
    struct Case { const char* what; juce::MemoryBlock bytes; SxSettingsFile::Format format; int keys; };
    // The format follows from the magic alone, so a VER3 file cut inside its header still counts
    // as ver3, with no keys. In the third row the count claims 5 pairs, but only "a" is complete;
    // the "b" without a terminator is dropped. Two bytes are too few for a magic and give
    // unreadable.
    const std::vector<Case> cases {
        { "VER2", ver2.getMemoryBlock(), SxSettingsFile::Format::ver2, 1 },
        { "VER3 cut inside its header", juce::MemoryBlock ("VER3\0\0", 6), SxSettingsFile::Format::ver3, 0 },
        { "VER3 binary cut short", [] {
              juce::MemoryOutputStream out;
              out.write ("VER3", 4);
              out.writeInt (0);
              out.writeInt (0);
              out.writeInt (5);
              out.writeString ("a");
              out.writeString ("1");
              out.write ("b", 1);
              return out.getMemoryBlock(); }(), SxSettingsFile::Format::ver3, 1 },
        { "XML", juce::MemoryBlock ("<plist/>", 8), SxSettingsFile::Format::other, 0 },
        { "too short", juce::MemoryBlock ("VE", 2), SxSettingsFile::Format::unreadable, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryInputStream in (c.bytes, false);
        SxPropertySet set;
        EXPECT_EQ (SxSettingsFile::read (in, set), c.format);
        EXPECT_EQ (set.size(), c.keys);
        // The stream must be back at its start, so that the caller can try another parser on the
        // same data.
        if (c.format == SxSettingsFile::Format::other)
            EXPECT_EQ (in.getPosition(), 0);
    }
}

TEST (SxSettingsFile, WritingReplacesWholeFilesAndReportsFailure)
{
    const auto file = testFile ("presets/Quillet/mine.pre");
    SxPropertySet first;
    first.setText ("k", "first");
    ASSERT_TRUE (SxSettingsFile::write (file, first, nullptr));
    SxPropertySet second;
    second.setText ("k", "second");
    ASSERT_TRUE (SxSettingsFile::write (file, second, nullptr));

    SxPropertySet back;
    EXPECT_EQ (SxSettingsFile::read (file, back), SxSettingsFile::Format::ver3);
    EXPECT_EQ (back.getValue ("k"), "second");
    // No thumbnail: offset is the end of the set, length 0.
    const auto bytes = fileBytes (file);
    // The file is 12 header bytes, 4 for the count, 2 for "k" and 7 for "second", 25 in all, and
    // the offset equals that size.
    EXPECT_EQ (le32 (bytes, 4), bytes.size());
    EXPECT_EQ (le32 (bytes, 8), 0u);
    EXPECT_TRUE (SxSettingsFile::readThumbnail (file).isEmpty());
    // Only the target is left in the folder: no temporary sibling.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);

    // A target that cannot be a file fails and leaves what is there.
    EXPECT_FALSE (SxSettingsFile::write (file.getParentDirectory(), second, nullptr));
    // The parent of this path is a file, so the folder it needs cannot be created.
    EXPECT_FALSE (SxSettingsFile::write (file.getChildFile ("below-a-file.pre"), second, nullptr));
    EXPECT_EQ (fileBytes (file), bytes);
}

TEST (SxSettingsFile, ThumbnailFieldsOutsideTheFileGiveNoThumbnail)
{
    const auto file = testFile ("bad-thumbnail.pre");
    // Each file is 24 bytes long: 16 up to the end of the count, then 8 of filler. The pairs try a
    // start beyond the end, a length beyond the end, a negative offset, a negative length, and a
    // range that lies in the file but inside its header.
    for (auto [offset, length] : { std::pair { 100, 10 }, { 12, 1000 }, { -1, 5 }, { 16, -4 }, { 4, 4 } })
    {
        juce::MemoryOutputStream out;
        out.write ("VER3", 4);
        out.writeInt (offset);
        out.writeInt (length);
        out.writeInt (0);
        out.write ("abcdefgh", 8);
        ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
        EXPECT_TRUE (SxSettingsFile::readThumbnail (file).isEmpty()) << offset << " " << length;
    }
}
