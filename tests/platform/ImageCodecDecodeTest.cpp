/*
 * Checks that picture files decode to upright, straight 8-bit RGBA, or fail with a message that
 * names the file. The bytes are built by hand or produced by the encoder, written to a temporary
 * folder made for the test, and decoded from there. Files that must open go through decodeOrFail,
 * and those that must not go through decodeError, which also requires the image to be emptied.
 * Expected pixels are exact for lossless formats and within one level where depth or alpha is
 * converted.
 */
#include "ImageCodecTestImages.h"

#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"
#include "platform/ImageMetadata.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillet::platform;
using quillet::test::gradientImage;
using quillet::test::pixelAt;
using quillet::test::TiffFixture;
using quillet::test::writeBytes;

namespace
{
class ImageCodecDecode : public testing::Test
{
protected:
    // Only picks an unused name; SetUp creates the folder. The ending matters, because one of the
    // error cases decodes the folder itself and looks for "decode-test" in the message.
    juce::File folder = juce::File::createTempFile ("decode-test");

    // A failed assertion here keeps the test body from running without its folder.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }

    // Some tests write the same name again for each case, so a file must be decoded before the
    // next one is written.
    juce::File write (const juce::String& name, const std::vector<uint8_t>& bytes)
    {
        const auto file = folder.getChildFile (name);
        writeBytes (file, bytes);
        return file;
    }

    DecodedImage decodeOrFail (const juce::File& file)
    {
        DecodedImage image;
        const auto result = ImageDecoder::decode (file, image);
        // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value. After a failure the caller still gets the image, so check its size
        // before reading pixels.
        EXPECT_TRUE (result.wasOk()) << file.getFileName() << ": " << result.getErrorMessage();
        return image;
    }

    juce::String decodeError (const juce::File& file)
    {
        DecodedImage image;
        // Starts the image with a wrong width, so that a decoder which returned early without
        // clearing it would be caught.
        image.width = 5; // must be cleared on failure
        const auto result = ImageDecoder::decode (file, image);
        EXPECT_TRUE (result.failed()) << file.getFileName();
        EXPECT_FALSE (image.isValid());
        EXPECT_EQ (image.width, 0);
        EXPECT_TRUE (image.rgba.empty());
        return result.getErrorMessage();
    }
};

void append16 (std::vector<uint8_t>& out, int value) { TiffFixture::append16 (out, (uint16_t) value); }

// Copies the bit pattern of the float instead of converting its value: 1.0f is stored as
// 0x3f800000, not as 1. memcpy does this without breaking the aliasing rules.
void appendFloat (std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &value, 4);
    TiffFixture::append32 (out, bits);
}

// Reads through a pointer into the pixels, so the image must be valid and contain (x, y).
std::array<int, 4> rgbaAt (const DecodedImage& image, int x, int y)
{
    const auto* p = pixelAt (image, x, y);
    return { p[0], p[1], p[2], p[3] };
}
} // namespace

TEST_F (ImageCodecDecode, DepthsAndChannelCountsBecomeRgba8)
{
    struct Case
    {
        const char* what;
        TiffFixture tiff;
        std::array<int, 4> firstPixel, secondPixel; // expected RGBA of the two pixels
    };

    TiffFixture grey8 { 2, 1, 1, 8, 1, 1 };
    grey8.pixels = { 0, 200 };

    // Stored as grey and alpha pairs: (90, 0) and (200, 77). The first pixel keeps its grey of 90
    // although it is fully transparent.
    TiffFixture greyAlpha8 { 2, 1, 2, 8, 1, 1, 2 };
    greyAlpha8.pixels = { 90, 0, 200, 77 };

    // An 8-bit level n corresponds to 257 × n in 16 bits, since 65535 / 255 = 257. So 32896 = 257
    // × 128 must become 128.
    TiffFixture rgb16 { 2, 1, 3, 16, 1, 2 };
    for (int v : { 0, 32896, 65535, 257 * 10, 257 * 100, 257 * 250 })
        append16 (rgb16.pixels, v);

    TiffFixture grey16 { 2, 1, 1, 16, 1, 1 };
    for (int v : { 65535, 257 * 64 })
        append16 (grey16.pixels, v);

    // 2.0 and -1.0 lie outside the range and must stop at 255 and 0 instead of wrapping. Inside it
    // the value is multiplied by 255: 0.25 gives 63.75, so 64.
    TiffFixture rgbaFloat { 2, 1, 4, 32, 3, 2, 2 };
    for (float v : { 0.0f, 0.5f, 1.0f, 1.0f, 2.0f, -1.0f, 0.25f, 0.5f })
        appendFloat (rgbaFloat.pixels, v);

    // Straight colour is the stored colour × 255 / alpha: 50 × 255 / 100 = 127.5 gives 128, and 25
    // gives 63.75, so 64. The opaque second pixel must not change.
    TiffFixture premultiplied { 2, 1, 4, 8, 1, 2, 1 };
    premultiplied.pixels = { 50, 25, 0, 100, 255, 255, 255, 255 };

    const Case cases[] = {
        { "8-bit grey", grey8, { 0, 0, 0, 255 }, { 200, 200, 200, 255 } },
        { "8-bit grey and alpha", greyAlpha8, { 90, 90, 90, 0 }, { 200, 200, 200, 77 } },
        { "16-bit RGB", rgb16, { 0, 128, 255, 255 }, { 10, 100, 250, 255 } },
        { "16-bit grey", grey16, { 255, 255, 255, 255 }, { 64, 64, 64, 255 } },
        { "float RGBA, out-of-range values clamped", rgbaFloat, { 0, 128, 255, 255 }, { 255, 0, 64, 128 } },
        { "premultiplied RGBA becomes straight", premultiplied, { 128, 64, 0, 100 }, { 255, 255, 255, 255 } },
    };
    for (const auto& testCase : cases)
    {
        const auto image = decodeOrFail (write ("case.tif", testCase.tiff.bytes()));
        ASSERT_TRUE (image.isValid()) << testCase.what;
        ASSERT_EQ (image.width, 2);
        for (int c = 0; c < 4; ++c)
        {
            // One level of difference is allowed because halves such as 127.5 may be rounded
            // either way.
            EXPECT_NEAR (rgbaAt (image, 0, 0)[(size_t) c], testCase.firstPixel[(size_t) c], 1) << testCase.what << " channel " << c;
            EXPECT_NEAR (rgbaAt (image, 1, 0)[(size_t) c], testCase.secondPixel[(size_t) c], 1) << testCase.what << " channel " << c;
        }
    }
}

// The decoder turns the pixels itself, so the orientation it keeps must read 1. A leftover 6 would
// make the next program turn the picture a second time.
TEST_F (ImageCodecDecode, ExifOrientationIsAppliedAndTheResolutionTurnsWithIt)
{
    // A 3 x 2 picture whose red and green bytes tell where each pixel was stored.
    TiffFixture tiff { 3, 2, 3, 8, 1, 2 };
    // The two resolutions differ so that a missing swap is noticed.
    tiff.dpiX = 300;
    tiff.dpiY = 100;
    // Stored pixel (2, 0) gets red 21 and green 1. Adding 1 keeps both bytes above zero, so a
    // pixel that was never written cannot pass for the corner.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            tiff.pixels.insert (tiff.pixels.end(), { (uint8_t) (10 * x + 1), (uint8_t) (10 * y + 1), 0 });

    struct Case
    {
        int orientation, width, height;
        int topLeftX, topLeftY;   // where the stored top-left pixel is shown
        int topRightX, topRightY; // where the stored top-right pixel is shown
    };
    // Orientation 6 is a quarter turn clockwise: the 3 x 2 picture becomes 2 x 3, stored (0, 0)
    // appears at (1, 0) and stored (2, 0) at (1, 2). Following two corners is enough to tell the
    // eight orientations apart, mirrored ones included.
    const Case cases[] = {
        { 1, 3, 2, 0, 0, 2, 0 }, { 2, 3, 2, 2, 0, 0, 0 }, { 3, 3, 2, 2, 1, 0, 1 }, { 4, 3, 2, 0, 1, 2, 1 },
        { 5, 2, 3, 0, 0, 0, 2 }, { 6, 2, 3, 1, 0, 1, 2 }, { 7, 2, 3, 1, 2, 1, 0 }, { 8, 2, 3, 0, 2, 0, 0 },
    };
    for (const auto& testCase : cases)
    {
        tiff.orientation = testCase.orientation;
        const auto image = decodeOrFail (write ("turned.tif", tiff.bytes()));
        ASSERT_EQ (image.width, testCase.width) << "orientation " << testCase.orientation;
        ASSERT_EQ (image.height, testCase.height) << "orientation " << testCase.orientation;

        const auto topLeft = rgbaAt (image, testCase.topLeftX, testCase.topLeftY);
        const auto topRight = rgbaAt (image, testCase.topRightX, testCase.topRightY);
        EXPECT_EQ (topLeft[0], 1) << "orientation " << testCase.orientation;
        EXPECT_EQ (topLeft[1], 1) << "orientation " << testCase.orientation;
        EXPECT_EQ (topRight[0], 21) << "orientation " << testCase.orientation;
        EXPECT_EQ (topRight[1], 1) << "orientation " << testCase.orientation;

        // Orientations 5 to 8 exchange the sides, so the horizontal resolution becomes the
        // vertical one: 300 by 100 turns into 100 by 300.
        const bool turned = testCase.orientation >= 5;
        EXPECT_NEAR (image.properties.dpiX, turned ? 100.0f : 300.0f, 0.01f) << "orientation " << testCase.orientation;
        EXPECT_NEAR (image.properties.dpiY, turned ? 300.0f : 100.0f, 0.01f) << "orientation " << testCase.orientation;
        // The kept EXIF describes the upright picture and none of the file's own layout.
        EXPECT_EQ (ImageMetadata::exifValue (image.properties.exif, "Exif.Image.Orientation"), "1");
        // Strip offsets and sample depths describe how the source file was laid out. Carried into
        // another file they would point at the wrong bytes.
        EXPECT_EQ (ImageMetadata::exifValue (image.properties.exif, "Exif.Image.StripOffsets"), "");
        EXPECT_EQ (ImageMetadata::exifValue (image.properties.exif, "Exif.Image.BitsPerSample"), "");
    }
}

TEST_F (ImageCodecDecode, BmpAndPsdCompositeAreRead)
{
    // The sides differ so that exchanged dimensions show, and the pixels must match exactly,
    // without a tolerance.
    const auto source = gradientImage (7, 5, true);
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        { "picture.bmp", quillet::test::bmpBytes (source) },
        { "picture.psd", quillet::test::psdBytes (source) },
    };
    for (const auto& [name, bytes] : files)
    {
        const auto image = decodeOrFail (write (name, bytes));
        ASSERT_EQ (image.width, 7) << name;
        ASSERT_EQ (image.height, 5) << name;
        EXPECT_EQ (image.rgba, source.rgba) << name;
    }
}

TEST_F (ImageCodecDecode, TheContentsDecideTheFormatNotTheExtension)
{
    // PNG is lossless, so the decoded pixels can be compared exactly with a freshly made gradient.
    // That needs gradientImage() to return the same picture on each call.
    const auto png = folder.getChildFile ("real.png");
    ASSERT_TRUE (ImageEncoder::encode (gradientImage(), ImageFileFormat::png, 1.0f, png).wasOk());
    const auto renamed = folder.getChildFile ("actually-a-png.jpg");
    ASSERT_TRUE (png.copyFileTo (renamed));
    const auto image = decodeOrFail (renamed);
    EXPECT_EQ (image.rgba, gradientImage().rgba);

    // A picture merely renamed to a raw extension still opens.
    const auto renamedRaw = folder.getChildFile ("not-raw.CR2");
    ASSERT_TRUE (png.copyFileTo (renamedRaw));
    EXPECT_EQ (decodeOrFail (renamedRaw).rgba, gradientImage().rgba);
}

TEST_F (ImageCodecDecode, StrayBytesBeforeTheJpegEndMarkerAreTolerated)
{
    const auto jpeg = folder.getChildFile ("clean.jpg");
    ASSERT_TRUE (ImageEncoder::encode (gradientImage (64, 64, true), ImageFileFormat::jpeg, 0.9f, jpeg).wasOk());
    juce::MemoryBlock bytes;
    ASSERT_TRUE (jpeg.loadFileAsData (bytes));
    std::vector<uint8_t> stray ((const uint8_t*) bytes.getData(), (const uint8_t*) bytes.getData() + bytes.getSize());
    // A JPEG ends with the two bytes ff d9. The insertion below counts back from the end, so it
    // lands before the marker only if nothing follows it.
    ASSERT_EQ (stray.back(), 0xd9);
    // The file now ends 00 01 02 ff d9.
    stray.insert (stray.end() - 2, { 0, 1, 2 });

    const auto image = decodeOrFail (write ("stray.jpg", stray));
    // Only the width is checked, since JPEG is lossy and the pixels would not match the source
    // exactly.
    EXPECT_EQ (image.width, 64);
}

TEST_F (ImageCodecDecode, BrokenMissingAndForeignFilesGiveAnErrorNamingTheFile)
{
    // Encodes a whole picture and returns its bytes for cutting. The extension follows the format,
    // so the four calls do not overwrite one another's files.
    const auto encoded = [this] (ImageFileFormat format)
    {
        const auto file = folder.getChildFile ("whole").withFileExtension (preferredExtension (format));
        EXPECT_TRUE (ImageEncoder::encode (gradientImage (64, 64), format, 1.0f, file).wasOk());
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes));
        return bytes;
    };
    const auto png = encoded (ImageFileFormat::png), tiff = encoded (ImageFileFormat::tiff);
    const auto jpeg = encoded (ImageFileFormat::jpeg), jp2 = encoded (ImageFileFormat::jpeg2000);
    // The count is not checked against the block, so it must not exceed its size.
    const auto firstBytes = [] (const juce::MemoryBlock& block, size_t count)
    { return std::vector<uint8_t> ((const uint8_t*) block.getData(), (const uint8_t*) block.getData() + count); };

    // The header promises 1.6 billion pixels but only three bytes follow. The size has to be
    // refused from the header, before memory is reserved for it.
    TiffFixture huge { 40000, 40000, 1, 8, 1, 1 };
    huge.pixels = { 1, 2, 3 };
    // Sides within reach, but more than 1 GiB of RGBA pixels.
    TiffFixture tooManyPixels { 20000, 20000, 1, 8, 1, 1 };
    // 20000 × 20000 × 4 = 1.6 billion bytes, above the 1073741824 of 1 GiB, although each side is
    // half of the one above.
    tooManyPixels.pixels = { 1, 2, 3 };

    // Half a file keeps a readable header but loses picture data, so the decoder must report the
    // loss and not return a partly filled image. The 20 bytes of header-only.png end after the
    // width, before the height. The list also has a file that does not exist and a folder in place
    // of a file.
    const std::pair<juce::File, const char*> cases[] = {
        { write ("truncated.png", firstBytes (png, png.getSize() / 2)), "truncated.png" },
        { write ("truncated.tiff", firstBytes (tiff, tiff.getSize() / 2)), "truncated.tiff" },
        { write ("truncated.jpg", firstBytes (jpeg, jpeg.getSize() / 2)), "truncated.jpg" },
        { write ("truncated.jp2", firstBytes (jp2, jp2.getSize() / 2)), "truncated.jp2" },
        { write ("header-only.png", firstBytes (png, 20)), "header-only.png" },
        { write ("text.png", { 'h', 'e', 'l', 'l', 'o', '\n' }), "text.png" },
        { write ("empty.jpg", {}), "empty.jpg" },
        { folder.getChildFile ("missing.png"), "missing.png" },
        { folder, "decode-test" },
        { write ("huge.tif", huge.bytes()), "huge.tif" },
        { write ("many-pixels.tif", tooManyPixels.bytes()), "many-pixels.tif" },
    };
    for (const auto& [file, name] : cases)
    {
        const auto message = decodeError (file);
        EXPECT_TRUE (message.contains (name)) << message;
    }
    // For these three the reason matters as well as the name. The two large ones also lack pixel
    // data, so any other message could mean that the size check came too late.
    EXPECT_TRUE (decodeError (folder.getChildFile ("huge.tif")).contains ("too large"));
    EXPECT_TRUE (decodeError (folder.getChildFile ("many-pixels.tif")).contains ("too large"));
    EXPECT_TRUE (decodeError (folder.getChildFile ("empty.jpg")).contains ("empty"));
}

TEST_F (ImageCodecDecode, RawExtensionsGoThroughTheRawDecoder)
{
    // No real camera file is available here; an unreadable one must still be
    // reported by the raw decoder, whatever the case of its extension.
    TiffFixture tiffLike { 2, 2, 3, 8, 1, 2 };
    // 2 × 2 pixels of 3 bytes make 12, so this TIFF is complete and would open under its own
    // extension.
    tiffLike.pixels.assign (12, 128);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        { "photo.NEF", { 'n', 'o', 't', ' ', 'r', 'a', 'w' } },
        { "photo.cr2", { 'n', 'o', 't', ' ', 'r', 'a', 'w' } },
        { "plain-tiff.nef", tiffLike.bytes() },
    };
    // The complete TIFF named .nef must fail as a raw photo too, with no fallback to the TIFF
    // reader. This differs from the PNG named .CR2 above, which opens, so a change to how raw
    // extensions are handled has to satisfy both tests.
    for (const auto& [name, bytes] : cases)
    {
        const auto message = decodeError (write (name, bytes));
        EXPECT_TRUE (message.contains ("raw photo")) << message;
        EXPECT_TRUE (message.contains (name)) << message;
    }
}
