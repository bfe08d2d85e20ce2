/*
 * Tests reading and writing photo files with pictures made on the spot. A small four-colour
 * picture is written by the format libraries or by ImageEncoder, read back through ImageDecoder
 * and compared at sample points or byte by byte. Camera raw files are put together from single
 * tags by TiffBuilder. The fixture gives every picture test its own folder and removes it
 * afterwards. The last test needs no picture: it compares the list of readable types with the
 * texts derived from it and with the generated desktop entry.
 */
#include "ImageCodecTestImages.h"

#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"
#include "platform/PhotoFormats.h"

#include <OpenImageIO/imageio.h>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <jxl/encode_cxx.h>

#include <cmath>
#include <cstring>

using namespace quillet::platform;
using quillet::test::writeBytes;

namespace
{
// The sides differ, so a picture turned by 90 degrees already fails on its size. The quadrants
// meet at x = 32 and y = 24.
constexpr int width = 64, height = 48;

/** Four quadrants (red, green / blue, white): a turned or mirrored picture
    shows at once. */
std::array<uint8_t, 3> quadrantColour (int x, int y)
{
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (! bottom)
        return right ? std::array<uint8_t, 3> { 0, 255, 0 } : std::array<uint8_t, 3> { 255, 0, 0 };
    return right ? std::array<uint8_t, 3> { 255, 255, 255 } : std::array<uint8_t, 3> { 0, 0, 255 };
}

std::vector<uint8_t> quadrantPixels()
{
    // Rows from the top, three bytes per pixel and no padding: 64 x 48 x 3 = 9216 bytes. The
    // writers below rely on this packed layout.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (auto v : quadrantColour (x, y))
                rgb.push_back (v);
    return rgb;
}

/** Writes the quadrants with the image library's own writer for the name. */
bool writeWithLibrary (const juce::File& file)
{
    // The library picks the writer from the file name's extension and returns null if it has none
    // for it.
    auto output = OIIO::ImageOutput::create (file.getFullPathName().toStdString());
    if (output == nullptr)
        return false;
    const auto pixels = quadrantPixels();
    OIIO::ImageSpec spec (width, height, 3, OIIO::TypeDesc::UINT8);
    // The quadrants' values are 0 and 255 only, the same in linear light.
    if (file.hasFileExtension ("exr"))
        spec.set_format (OIIO::TypeDesc::HALF);
    // The pixels are handed over as 8-bit values and the library converts them to the file's own
    // type, so 255 becomes 1.0 in an EXR. Closing counts towards success because some writers
    // finish the file only then.
    return output->open (file.getFullPathName().toStdString(), spec) && output->write_image (OIIO::TypeDesc::UINT8, pixels.data())
        && output->close();
}

// Writes the quadrants losslessly with libjxl itself, which is why the reading test can ask for a
// tolerance of 0.
bool writeJxl (const juce::File& file)
{
    auto encoder = JxlEncoderMake (nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo (&info);
    info.xsize = width;
    info.ysize = height;
    info.bits_per_sample = 8;
    // Lossless coding needs this; otherwise the encoder converts the colours to its internal
    // space.
    info.uses_original_profile = JXL_TRUE;
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB (&srgb, JXL_FALSE);
    const JxlPixelFormat format { 3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0 };
    const auto pixels = quadrantPixels();
    // The settings belong to the encoder and are released with it.
    auto* settings = JxlEncoderFrameSettingsCreate (encoder.get(), nullptr);
    if (JxlEncoderSetBasicInfo (encoder.get(), &info) != JXL_ENC_SUCCESS
        || JxlEncoderSetColorEncoding (encoder.get(), &srgb) != JXL_ENC_SUCCESS
        || JxlEncoderSetFrameLossless (settings, JXL_TRUE) != JXL_ENC_SUCCESS
        || JxlEncoderAddImageFrame (settings, &format, pixels.data(), pixels.size()) != JXL_ENC_SUCCESS)
        return false;
    // Says that no more frames follow. Without it the encoder would not finish the stream in the
    // call below.
    JxlEncoderCloseInput (encoder.get());
    // One buffer of 65536 bytes has to hold the whole file. The output call is not repeated, so a
    // request for more room counts as failure.
    std::vector<uint8_t> out (1 << 16);
    auto* next = out.data();
    auto available = out.size();
    if (JxlEncoderProcessOutput (encoder.get(), &next, &available) != JXL_ENC_SUCCESS)
        return false;
    // The encoder lowers `available` by what it wrote: with 65136 left, the file is 400 bytes
    // long.
    out.resize (out.size() - available);
    writeBytes (file, out);
    return true;
}

/** A classic little-endian TIFF of directories, each a list of tags, for
    raw files the test builds itself. */
struct TiffBuilder
{
    // `count` is the number of values, not of bytes: three shorts have count 3 and 6 data bytes,
    // one fraction has count 1 and 8 bytes.
    struct Entry
    {
        uint16_t tag, type;
        uint32_t count;
        std::vector<uint8_t> data;
    };
    enum : uint16_t { byteType = 1, asciiType = 2, shortType = 3, longType = 4, rationalType = 5, srationalType = 10 };

    // Low byte first, as the "II" header promises; higher bits are dropped. 1500 is 0x05DC and is
    // written as DC 05.
    static void put16 (std::vector<uint8_t>& out, uint32_t v) { out.push_back ((uint8_t) v); out.push_back ((uint8_t) (v >> 8)); }
    static void put32 (std::vector<uint8_t>& out, uint32_t v) { put16 (out, v & 0xffff); put16 (out, v >> 16); }

    static Entry shorts (uint16_t tag, std::initializer_list<uint32_t> values)
    {
        Entry e { tag, shortType, (uint32_t) values.size(), {} };
        for (auto v : values)
            put16 (e.data, v);
        return e;
    }
    static Entry longs (uint16_t tag, std::initializer_list<uint32_t> values)
    {
        Entry e { tag, longType, (uint32_t) values.size(), {} };
        for (auto v : values)
            put32 (e.data, v);
        return e;
    }
    static Entry bytes (uint16_t tag, std::initializer_list<uint8_t> values)
    {
        return { tag, byteType, (uint32_t) values.size(), std::vector<uint8_t> (values) };
    }
    static Entry text (uint16_t tag, const char* value)
    {
        // TIFF counts the closing zero of a text, so "Quillet" has count 8, and the copy below
        // takes that zero along.
        Entry e { tag, asciiType, (uint32_t) std::strlen (value) + 1, {} };
        e.data.assign (value, value + e.count);
        return e;
    }
    static Entry fractions (uint16_t tag, uint16_t type, std::initializer_list<std::pair<int, int>> values)
    {
        Entry e { tag, type, (uint32_t) values.size(), {} };
        for (auto [n, d] : values)
        {
            // The cast keeps the bit pattern, so the same code serves signed and unsigned
            // fractions.
            put32 (e.data, (uint32_t) n);
            put32 (e.data, (uint32_t) d);
        }
        return e;
    }

    /** Lays out the directories one after another, then the strips. Each
        directory's entries come sorted by tag; `strip` (tag 273) and
        `subDirectory` (tag 330) values are filled in here. */
    static std::vector<uint8_t> build (std::vector<std::vector<Entry>> directories, const std::vector<std::vector<uint8_t>>& strips)
    {
        std::vector<uint8_t> out;
        // Offsets are known only once everything has been laid out. The first pass writes
        // placeholders and collects the positions, the second writes the same layout with the real
        // values. This works because a placeholder is a single long, exactly as large as its
        // replacement, so nothing moves between the passes.
        for (int pass = 0; pass < 2; ++pass)
        {
            std::vector<uint32_t> directoryAt, stripAt;
            out = { 'I', 'I', 42, 0 };
            // The first directory follows directly after the 8-byte header.
            put32 (out, 8);
            for (auto& entries : directories)
            {
                directoryAt.push_back ((uint32_t) out.size());
                std::vector<uint8_t> extra;
                // Values too large for their entry go behind the directory: 2 bytes for the entry
                // count, 12 per entry and 4 for the link to the next directory. The DNG's first
                // directory starts at 8 and has 21 entries, so its extra data starts at 8 + 2 +
                // 252 + 4 = 266.
                const auto extraStart = (uint32_t) out.size() + 2 + (uint32_t) entries.size() * 12 + 4;
                put16 (out, (uint32_t) entries.size());
                for (const auto& e : entries)
                {
                    put16 (out, e.tag);
                    put16 (out, e.type);
                    put32 (out, e.count);
                    // TIFF stores up to four bytes in the entry itself and otherwise an offset.
                    // Two shorts fit inline; the three shorts of an RGB bit depth take 6 bytes and
                    // move out.
                    if (e.data.size() <= 4)
                    {
                        // The padding goes after the value, because small values sit at the start
                        // of the field.
                        auto value = e.data;
                        value.resize (4, 0);
                        out.insert (out.end(), value.begin(), value.end());
                    }
                    else
                    {
                        put32 (out, extraStart + (uint32_t) extra.size());
                        extra.insert (extra.end(), e.data.begin(), e.data.end());
                        // Keeps the next value on an even offset, as TIFF requires.
                        if (extra.size() % 2)
                            extra.push_back (0);
                    }
                }
                // No next directory is linked, so the second one can be reached only through tag
                // 330 of the first.
                put32 (out, 0);
                out.insert (out.end(), extra.begin(), extra.end());
            }
            for (const auto& strip : strips)
            {
                stripAt.push_back ((uint32_t) out.size());
                out.insert (out.end(), strip.begin(), strip.end());
            }
            // Second pass: the same layout with the real offsets.
            size_t stripIndex = 0;
            // Strips are given out in the order in which tag 273 turns up, so `strips` must follow
            // the order of the directories and hold one strip for every such tag.
            for (auto& entries : directories)
                for (auto& e : entries)
                {
                    if (e.tag == 273)
                        e = longs (273, { stripAt[stripIndex++] });
                    // Tag 330 points to the second directory, so a list that uses the tag needs at
                    // least two.
                    if (e.tag == 330)
                        e = longs (330, { directoryAt[1] });
                }
        }
        return out;
    }
};

/** A DNG of a grey scene: a 160 x 120 RGB preview first, the 1200 x 800
    Bayer raw data in a sub-directory. */
std::vector<uint8_t> dngBytes()
{
    using T = TiffBuilder;
    constexpr uint32_t rawWidth = 1200, rawHeight = 800, previewWidth = 160, previewHeight = 120;
    // Much brighter than the raw data and far smaller, so the two pictures cannot be confused.
    std::vector<uint8_t> preview ((size_t) previewWidth * previewHeight * 3, 200);
    std::vector<uint8_t> raw;
    // Every sample has the same value, 1500 on a scale from 0 to 4095, so the sensor's colour
    // pattern leaves no structure in the picture.
    for (uint32_t i = 0; i < rawWidth * rawHeight; ++i)
        T::put16 (raw, 1500);

    // The preview's directory, also carrying the camera data. Tag 254 = 1 marks a reduced picture.
    // Tags 273 and 330 hold 0 until build() fills them in. The colour matrix is the identity and
    // the neutral is 1, 1, 1, which favours no channel.
    std::vector<T::Entry> main {
        T::longs (254, { 1 }),
        T::longs (256, { previewWidth }), T::longs (257, { previewHeight }), T::shorts (258, { 8, 8, 8 }),
        T::shorts (259, { 1 }), T::shorts (262, { 2 }), T::text (271, "Quillet"), T::text (272, "Test Camera"),
        T::longs (273, { 0 }), T::shorts (274, { 1 }), T::shorts (277, { 3 }), T::longs (278, { previewHeight }),
        T::longs (279, { (uint32_t) preview.size() }), T::shorts (284, { 1 }), T::longs (330, { 0 }),
        T::bytes (50706, { 1, 4, 0, 0 }), T::bytes (50707, { 1, 1, 0, 0 }), T::text (50708, "Quillet Test Camera"),
        T::fractions (50721, T::srationalType, { { 1, 1 }, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 1, 1 }, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 1, 1 } }),
        T::fractions (50728, T::rationalType, { { 1, 1 }, { 1, 1 }, { 1, 1 } }),
        T::shorts (50778, { 21 }),
    };
    // Tag 254 = 0 marks the full picture and 32803 a colour filter array. The 2 x 2 pattern 0, 1,
    // 1, 2 is red, green over green, blue. The rows per strip equal the height, so one strip holds
    // all the data.
    std::vector<T::Entry> rawDirectory {
        T::longs (254, { 0 }),
        T::longs (256, { rawWidth }), T::longs (257, { rawHeight }), T::shorts (258, { 16 }), T::shorts (259, { 1 }),
        T::shorts (262, { 32803 }), T::longs (273, { 0 }), T::shorts (277, { 1 }), T::longs (278, { rawHeight }),
        T::longs (279, { (uint32_t) raw.size() }), T::shorts (284, { 1 }),
        T::shorts (33421, { 2, 2 }), T::bytes (33422, { 0, 1, 1, 2 }),
        T::longs (50714, { 0 }), T::longs (50717, { 4095 }),
    };
    // The strips stand in the same order as the directories that refer to them.
    return TiffBuilder::build ({ main, rawDirectory }, { preview, raw });
}

class PhotoFormats : public testing::Test
{
protected:
    // This only picks an unused name; SetUp() makes the folder.
    juce::File folder = juce::File::createTempFile ("photo-formats");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::Result decode (const juce::File& file, DecodedImage& image) { return ImageDecoder::decode (file, image); }
};

struct FormatCase
{
    const char* name;
    int tolerance; // lossy writers shift the colours a little
};

TEST_F (PhotoFormats, EachFormatReadsAtItsSizeAndUpright)
{
    // The tolerance is per channel, in levels of 255. The wide ones belong to the formats written
    // lossily here.
    const FormatCase cases[] = {
        { "phone.heic", 40 }, { "web.avif", 40 }, { "web.webp", 40 }, { "anim.gif", 2 },
        { "scene.exr", 2 },   { "next.jxl", 0 },  { "plain.png", 0 },  { "studio.sgi", 0 },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (file.hasFileExtension ("jxl") ? writeJxl (file) : writeWithLibrary (file)) << c.name;
        // By content: the same file under another name reads alike.
        const auto renamed = folder.getChildFile (juce::String (c.name) + ".jpg");
        // The copy is called phone.heic.jpg, for example, so a reader going by the extension would
        // take it for a JPEG.
        ASSERT_TRUE (file.copyFileTo (renamed));
        for (const auto& f : { file, renamed })
        {
            DecodedImage image;
            const auto read = decode (f, image);
            ASSERT_TRUE (read.wasOk()) << f.getFileName() << ": " << read.getErrorMessage();
            // The size checks stop the test on failure, because the pixel offsets below are
            // computed from the expected width.
            ASSERT_EQ (image.width, width) << c.name;
            ASSERT_EQ (image.height, height) << c.name;
            // One point in each quadrant, at least 16 pixels from the lines where the colours
            // meet, so lossy blurring there does not count. A turned or mirrored picture puts a
            // wrong colour on at least two of them.
            for (const auto [x, y] : { std::pair { 8, 8 }, { 56, 8 }, { 8, 40 }, { 56, 40 } })
            {
                const auto expected = quadrantColour (x, y);
                // Four bytes per pixel, rows packed: (56, 8) starts at (8 x 64 + 56) x 4 = 2272.
                const auto* pixel = image.rgba.data() + ((size_t) y * width + (size_t) x) * 4;
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_NEAR (pixel[ch], expected[(size_t) ch], c.tolerance) << c.name << " at " << x << "," << y << " channel " << ch;
                EXPECT_EQ (pixel[3], 255) << c.name;
            }
        }
    }
}

TEST_F (PhotoFormats, OpenExrLinearLightIsShownAsSrgbAndClamped)
{
    const auto file = folder.getChildFile ("light.exr");
    auto output = OIIO::ImageOutput::create (file.getFullPathName().toStdString());
    ASSERT_NE (output, nullptr);
    // Linear 0.21586 is sRGB level 128; 4.0 and -1 are outside the display range.
    const float pixels[] = { 0.21586f, 0.21586f, 0.21586f, 4.0f, 4.0f, 4.0f, -1.0f, 0.0f, 1.0f };
    ASSERT_TRUE (output->open (file.getFullPathName().toStdString(), OIIO::ImageSpec (3, 1, 3, OIIO::TypeDesc::FLOAT)));
    ASSERT_TRUE (output->write_image (OIIO::TypeDesc::FLOAT, pixels));
    output->close();

    DecodedImage image;
    ASSERT_TRUE (decode (file, image).wasOk());
    // Compared exactly. 1.055 x 0.21586^(1/2.4) - 0.055 is about 0.502, or level 128. 4.0 is held
    // at 255 and -1 at 0 instead of wrapping round, and a full alpha is added to each pixel.
    const uint8_t expected[] = { 128, 128, 128, 255, 255, 255, 255, 255, 0, 0, 255, 255 };
    EXPECT_EQ (std::vector<uint8_t> (image.rgba.begin(), image.rgba.end()), std::vector<uint8_t> (std::begin (expected), std::end (expected)));
}

TEST_F (PhotoFormats, DngRendersItsRawDataNotItsPreview)
{
    // The same bytes under a TIFF name and in capitals must still be treated as raw data.
    for (const auto* name : { "camera.dng", "camera.tif", "CAMERA.DNG" })
    {
        const auto file = folder.getChildFile (name);
        writeBytes (file, dngBytes());
        DecodedImage image;
        const auto read = decode (file, image);
        ASSERT_TRUE (read.wasOk()) << name << ": " << read.getErrorMessage();
        // The size tells which picture was decoded: the preview would give 160 x 120.
        EXPECT_EQ (image.width, 1200) << name;
        EXPECT_EQ (image.height, 800) << name;
    }
}

TEST_F (PhotoFormats, DamagedFilesGiveAClearError)
{
    for (const auto* name : { "phone.heic", "web.avif", "web.webp", "anim.gif", "scene.exr", "next.jxl" })
    {
        const auto whole = folder.getChildFile (juce::String ("whole-") + name);
        ASSERT_TRUE (whole.hasFileExtension ("jxl") ? writeJxl (whole) : writeWithLibrary (whole));
        juce::MemoryBlock bytes;
        ASSERT_TRUE (whole.loadFileAsData (bytes));
        const auto damaged = folder.getChildFile (name);
        // Keeps the first two thirds, so the start of the file still identifies the format and the
        // failure has to come from the missing data.
        ASSERT_TRUE (damaged.replaceWithData (bytes.getData(), bytes.getSize() * 2 / 3));

        DecodedImage image;
        const auto read = decode (damaged, image);
        EXPECT_TRUE (read.failed()) << name;
        // A failed read must not leave a half-filled picture that a caller could take for a good
        // one.
        EXPECT_FALSE (image.isValid()) << name;
        EXPECT_TRUE (read.getErrorMessage().contains (name)) << read.getErrorMessage();
    }

    const auto dng = dngBytes();
    const auto cut = folder.getChildFile ("cut.dng");
    // The two directories end at byte 594 and the raw strip would start at 594 + 57600 = 58194.
    // The cut at 2000 therefore keeps every tag and a little of the preview, but no raw data.
    writeBytes (cut, std::vector<uint8_t> (dng.begin(), dng.begin() + 2000));
    DecodedImage image;
    EXPECT_TRUE (decode (cut, image).failed()) << "a raw file without its data is not shown as its preview";
}

TEST_F (PhotoFormats, UnknownContentsNameTheReadableFormats)
{
    const auto file = folder.getChildFile ("notes.heic");
    // Plain text under a photo's name: the extension alone must not lead to a format's own error
    // message.
    writeBytes (file, { 'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '\n' });
    DecodedImage image;
    const auto message = decode (file, image).getErrorMessage();
    EXPECT_TRUE (message.contains ("not a picture in a format the program reads")) << message;
    // The first entry is one joined text, so the order and punctuation of those formats are
    // checked too.
    for (const auto* name : { "JPEG, PNG, TIFF, BMP, PSD, JPEG 2000, NEF, CR2", "HEIC", "AVIF", "WebP", "GIF", "OpenEXR", "JPEG XL" })
        EXPECT_TRUE (message.contains (name)) << name << " in " << message;
}

struct WriteCase
{
    const char* name;
    float quality;
    int tolerance; // 0: lossless
};

TEST_F (PhotoFormats, WebpAvifAndJxlAreWrittenAndReadBack)
{
    DecodedImage picture;
    picture.width = width;
    picture.height = height;
    const auto rgb = quadrantPixels();
    for (size_t i = 0; i < (size_t) width * height; ++i)
    {
        picture.rgba.insert (picture.rgba.end(), rgb.begin() + (long) i * 3, rgb.begin() + (long) i * 3 + 3);
        // Columns 0 to 3 of every row become transparent; the rest stays opaque.
        picture.rgba.push_back (i % (size_t) width < 4 ? 0 : 255); // a transparent left edge
    }
    // At quality 1 WebP and JPEG XL must be exact, while AVIF is still allowed to differ.
    const WriteCase cases[] = {
        { "best.webp", 1.0f, 0 }, { "small.webp", 0.5f, 60 }, { "best.jxl", 1.0f, 0 },
        { "small.jxl", 0.5f, 60 }, { "best.avif", 1.0f, 40 }, { "small.avif", 0.5f, 60 },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        const auto format = imageFileFormatForExtension (c.name);
        ASSERT_TRUE (format.has_value()) << c.name;
        EXPECT_TRUE (formatHasQuality (*format));
        const auto written = ImageEncoder::encode (picture, *format, c.quality, file);
        ASSERT_TRUE (written.wasOk()) << c.name << ": " << written.getErrorMessage();

        DecodedImage read;
        const auto decoded = decode (file, read);
        ASSERT_TRUE (decoded.wasOk()) << c.name << ": " << decoded.getErrorMessage();
        ASSERT_EQ (read.width, width) << c.name;
        ASSERT_EQ (read.height, height) << c.name;
        if (c.tolerance == 0)
        {
            // Colour under full transparency is not kept.
            auto expected = picture.rgba;
            // Both copies get black wherever the expected alpha is 0, so the comparison ignores
            // hidden colour but still checks alpha everywhere.
            for (size_t i = 0; i < expected.size(); i += 4)
                if (expected[i + 3] == 0)
                    std::fill_n (read.rgba.begin() + (long) i, 3, 0), std::fill_n (expected.begin() + (long) i, 3, 0);
            EXPECT_EQ (read.rgba, expected) << c.name << " is lossless at the best quality";
            continue;
        }
        // The left points lie at x = 16, well clear of the transparent columns, whose colours may
        // bleed in lossy files.
        for (const auto [x, y] : { std::pair { 16, 8 }, { 56, 8 }, { 16, 40 }, { 56, 40 } })
        {
            const auto expected = quadrantColour (x, y);
            const auto* pixel = read.rgba.data() + ((size_t) y * width + (size_t) x) * 4;
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR (pixel[ch], expected[(size_t) ch], c.tolerance) << c.name << " at " << x << "," << y;
        }
        // Index 3 is the alpha of the top left pixel, which was written as 0. The next check takes
        // the opaque pixel at column 40, row 20.
        EXPECT_LT (read.rgba[3], 40) << c.name << ": alpha kept";
        EXPECT_GT (read.rgba[(size_t) width * 4 * 20 + 40 * 4 + 3], 215) << c.name << ": alpha kept";
    }
}

TEST_F (PhotoFormats, ExifXmpAndIptcSurviveEachOutputThatCarriesThem)
{
    const auto photo = folder.getChildFile ("tagged.jpg");
    ASSERT_TRUE (writeWithLibrary (photo));
    {
        // The inner block releases the metadata library's image before the photo is decoded.
        auto image = Exiv2::ImageFactory::open (photo.getFullPathName().toStdString());
        image->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = "Quillet";
        exif["Exif.Image.Orientation"] = uint16_t { 1 };
        Exiv2::XmpData xmp;
        // A title in XMP holds one text per language, so the check below searches for the words
        // instead of comparing the whole value.
        xmp["Xmp.dc.title"] = "lang=\"x-default\" Harbour at dawn";
        xmp["Xmp.xmp.Rating"] = "4";
        xmp["Xmp.photoshop.City"] = "Kiel";
        Exiv2::IptcData iptc;
        iptc["Iptc.Application2.Keywords"] = "harbour";
        iptc["Iptc.Application2.Caption"] = "Boats before sunrise";
        image->setExifData (exif);
        image->setXmpData (xmp);
        image->setIptcData (iptc);
        image->writeMetadata();
    }
    DecodedImage decoded;
    ASSERT_TRUE (decode (photo, decoded).wasOk());

    for (const auto* name : { "out.jpg", "out.tiff", "out.png", "out.jp2", "out.webp" })
    {
        const auto target = folder.getChildFile (name);
        // The format is used without a check, so each name in the list must have an extension the
        // encoder knows.
        ASSERT_TRUE (ImageEncoder::encode (decoded, *imageFileFormatForExtension (name), 1.0f, target).wasOk()) << name;
        auto image = Exiv2::ImageFactory::open (target.getFullPathName().toStdString());
        image->readMetadata();
        const auto& xmp = image->xmpData();
        const auto xmpValue = [&xmp] (const char* key)
        {
            const auto found = xmp.findKey (Exiv2::XmpKey (key));
            // A missing key becomes an empty text, which fails the comparison instead of reading
            // past the end.
            return found == xmp.end() ? std::string() : found->toString();
        };
        EXPECT_EQ (xmpValue ("Xmp.xmp.Rating"), "4") << name;
        EXPECT_EQ (xmpValue ("Xmp.photoshop.City"), "Kiel") << name;
        EXPECT_NE (xmpValue ("Xmp.dc.title").find ("Harbour at dawn"), std::string::npos) << name;
        // The creator tool and the date are not among the XMP values given to the photo, so they
        // have to be added on writing.
        EXPECT_EQ (xmpValue ("Xmp.xmp.CreatorTool"), "Quillet Art") << name;
        EXPECT_FALSE (xmpValue ("Xmp.xmp.ModifyDate").empty()) << name;

        const auto& exif = image->exifData();
        const auto make = exif.findKey (Exiv2::ExifKey ("Exif.Image.Make"));
        // Stops the test if the key is missing, since the iterator is dereferenced next.
        ASSERT_NE (make, exif.end()) << name;
        EXPECT_EQ (make->toString(), "Quillet") << name;

        if (juce::String (name) == "out.webp")
            continue; // the metadata library writes no IPTC into WebP
        const auto& iptc = image->iptcData();
        const auto keywords = iptc.findKey (Exiv2::IptcKey ("Iptc.Application2.Keywords"));
        ASSERT_NE (keywords, iptc.end()) << name;
        EXPECT_EQ (keywords->toString(), "harbour") << name;
        const auto caption = iptc.findKey (Exiv2::IptcKey ("Iptc.Application2.Caption"));
        ASSERT_NE (caption, iptc.end()) << name;
        EXPECT_EQ (caption->toString(), "Boats before sunrise") << name;
    }
}

TEST (PhotoFormatList, OneListForChooserDropAndDesktop)
{
    const auto& extensions = photoFormats::extensions();
    const juce::StringArray original { "nef", "cr2", "jpeg", "jpg", "png", "tiff", "tif", "psd", "bmp" };
    // Checks positions, not just presence, so a new type has to go after these nine.
    for (int i = 0; i < original.size(); ++i)
        EXPECT_EQ (extensions[i], original[i]) << "the original types come first, in their order";
    for (const auto* extension : { "heic", "heif", "avif", "webp", "gif", "exr", "jxl", "jp2", "dng", "cr3", "arw", "orf",
                                   "rw2", "raf", "pef", "srw" })
        EXPECT_TRUE (extensions.contains (extension)) << extension;
    for (const auto* notPhoto : { "mp4", "vdb", "null" })
        EXPECT_FALSE (extensions.contains (notPhoto)) << notPhoto;

    EXPECT_TRUE (photoFormats::chooserPatterns().startsWith ("*.nef;*.cr2;*.jpeg;*.jpg;*.png;*.tiff;*.tif;*.psd;*.bmp;"));
    EXPECT_TRUE (photoFormats::isReadableName ("/photos/IMG_0001.HEIC"));
    // The dot belongs to the folder's name here; the file itself has no extension.
    EXPECT_FALSE (photoFormats::isReadableName ("/photos.heic/notes"));
    EXPECT_FALSE (photoFormats::isReadableName ("movie.mp4"));

    EXPECT_TRUE (photoFormats::desktopMimeTypes().startsWith ("image/jpeg;image/png;image/tiff;image/bmp;image/x-nikon-nef;image/x-canon-cr2;"));
    // Written by the build. If it is missing, no lines are read and the check below fails.
    const juce::File entry (juce::String (QUILLET_BINARY_DIR) + "/generated/packaging/com.nuvorasoftware.quilletart.desktop");
    juce::StringArray lines;
    entry.readLines (lines);
    // The two parts are joined without a separator, so the list has to end with its own semicolon.
    EXPECT_TRUE (lines.contains ("MimeType=" + photoFormats::desktopMimeTypes() + "application/x-quillet-project;"))
        << "the desktop entry follows the list";
}
} // namespace
