/*
 * Fixes the byte layouts in which colour images and masks are stored, and what their readers do
 * with damaged input. Property sets carry either a compressed blob, with its sizes inside, or a
 * plain form with separate size entries; streams carry the same blob with or without a tag, and
 * raw files hold sizes and bare pixels. Most blobs are built by hand with deflate() from literal
 * bytes, so the readers are checked against the layout and not just against the writers. Readers
 * fill missing pixels with zeros but refuse impossible sizes. The pixel limit is global state,
 * changed through LoweredPixelLimit, which puts it back.
 */
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/JuceBase64.h"
#include "platform/ReaderLimits.h"
#include "presets/SxPropertySet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    Bytes inflate (const juce::String& base64)
    {
        juce::MemoryBlock blob;
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. A failed
        // decode is reported and the test goes on.
        EXPECT_TRUE (JuceBase64::decode (base64, blob));
        // The stream refers to blob without copying it, so blob has to live until the reading is
        // done.
        juce::MemoryInputStream compressed (blob, false);
        juce::GZIPDecompressorInputStream zlib (compressed);
        juce::MemoryBlock out;
        zlib.readIntoMemoryBlock (out);
        return Bytes ((const uint8_t*) out.getData(), (const uint8_t*) out.getData() + out.getSize());
    }

    juce::MemoryBlock deflate (const Bytes& bytes)
    {
        juce::MemoryOutputStream memory;
        {
            // The inner scope matters: the compressor writes its last bytes when destroyed, and
            // without that the block taken below would be incomplete.
            juce::GZIPCompressorOutputStream zlib (memory, 9);
            zlib.write (bytes.data(), bytes.size());
        }
        return memory.getMemoryBlock();
    }

    std::unique_ptr<SxImageRgbaBytes> numberedImage (int w, int h)
    {
        auto image = std::make_unique<SxImageRgbaBytes> (w, h);
        // For the small images used here no byte is zero (the first zero would come at index 73),
        // so a pixel that was not restored cannot pass for a correct one.
        for (size_t i = 0; i < image->byteCount(); ++i)
            image->data[i] = (uint8_t) (i * 7 + 1);
        return image;
    }

    using ImagePtr = std::unique_ptr<SxImageRgbaBytes>;

    // Keeps the changed limit within a scope, so a failing ASSERT cannot leak it into other tests.
    // A value of 0 stands for the normal limit.
    struct LoweredPixelLimit
    {
        explicit LoweredPixelLimit (int64_t bytes) { quillet::readerlimits::setPixelByteLimitForTesting (bytes); }
        ~LoweredPixelLimit() { quillet::readerlimits::setPixelByteLimitForTesting (0); }
    };
}

TEST (SxImageStoredForms, CompressedThreeByTwoRoundTripsAndInflatesTo29Bytes)
{
    auto image = numberedImage (3, 2);
    SxPropertySet set;
    ASSERT_TRUE (image->writeToProperties (set, "ORIG_IMAGE", false));
    // The compressed form needs a single entry, because width and height travel inside the blob.
    EXPECT_EQ (set.size(), 1);
    EXPECT_FALSE (set.containsKey ("ORIG_IMAGE_width"));

    const auto raw = inflate (set.getValue ("ORIG_IMAGE_data"));
    // 5 header bytes plus 3 * 2 * 4 = 24 pixel bytes. The header is a flag followed by width and
    // height as 16-bit little-endian numbers, hence 0, 3, 0, 2, 0.
    ASSERT_EQ (raw.size(), 29u);
    EXPECT_EQ (Bytes (raw.begin(), raw.begin() + 5), (Bytes { 0, 3, 0, 2, 0 }));
    EXPECT_EQ (Bytes (raw.begin() + 5, raw.end()), Bytes (image->data, image->data + 24));

    ImagePtr back (SxImageRgbaBytes::createFromProperties (set, "ORIG_IMAGE", false));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->width, 3);
    EXPECT_EQ (back->height, 2);
    EXPECT_TRUE (back->ownsData);
    EXPECT_EQ (Bytes (back->data, back->data + 24), Bytes (image->data, image->data + 24));
}

TEST (SxImageStoredForms, NonZeroSwapFlagReversesEachPixel)
{
    SxPropertySet set;
    // Flag 1, width 2, height 1, then two pixels. The flag reverses the four bytes within a pixel,
    // 10 20 30 40 to 40 30 20 10, while the pixels keep their order.
    set.setText ("img_data", JuceBase64::encode (deflate ({ 1, 2, 0, 1, 0, 10, 20, 30, 40, 50, 60, 70, 80 })));
    ImagePtr image (SxImageRgbaBytes::createFromProperties (set, "img", false));
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (Bytes (image->data, image->data + 8), (Bytes { 40, 30, 20, 10, 80, 70, 60, 50 }));

    // Masks have nothing to reorder.
    set.setText ("mask_data", JuceBase64::encode (deflate ({ 1, 2, 0, 1, 0, 10, 20 })));
    std::unique_ptr<SxImageAlphaByte> mask (SxImageAlphaByte::createFromProperties (set, "mask", false));
    ASSERT_NE (mask, nullptr);
    EXPECT_EQ (Bytes (mask->data, mask->data + 2), (Bytes { 10, 20 }));
}

TEST (SxImageStoredForms, PlainFormWritesNumbersAndBase64)
{
    auto image = numberedImage (2, 2);
    SxPropertySet set;
    // The last argument selects the plain form: no flag, no compression, and the sizes in entries
    // of their own.
    ASSERT_TRUE (image->writeToProperties (set, "p", true));
    // The number setter stores JUCE's text of a double.
    EXPECT_EQ (set.getValue ("p_width"), "2.0");
    EXPECT_EQ (set.getValue ("p_height"), "2.0");
    juce::MemoryBlock expected (image->data, 16);
    EXPECT_EQ (set.getValue ("p_data"), expected.toBase64Encoding());

    ImagePtr back (SxImageRgbaBytes::createFromProperties (set, "p", true));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (Bytes (back->data, back->data + 16), Bytes (image->data, image->data + 16));

    // A short plain block leaves the rest zero.
    set.setText ("p_data", juce::MemoryBlock (image->data, 5).toBase64Encoding());
    ImagePtr shortBack (SxImageRgbaBytes::createFromProperties (set, "p", true));
    ASSERT_NE (shortBack, nullptr);
    EXPECT_EQ (shortBack->data[4], image->data[4]);
    EXPECT_EQ (shortBack->data[5], 0);
    EXPECT_EQ (shortBack->data[15], 0);
}

TEST (SxImageStoredForms, MaskRoundTripsInBothForms)
{
    for (bool plain : { false, true })
    {
        // One byte per pixel: 15 in total, with values from 0 to 14 * 17 = 238. The odd width
        // would reveal padding at the ends of rows.
        SxImageAlphaByte mask (5, 3);
        for (size_t i = 0; i < mask.byteCount(); ++i)
            mask.data[i] = (uint8_t) (i * 17);
        SxPropertySet set;
        ASSERT_TRUE (mask.writeToProperties (set, "m", plain));
        std::unique_ptr<SxImageAlphaByte> back (SxImageAlphaByte::createFromProperties (set, "m", plain));
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (back->width, 5);
        EXPECT_EQ (back->height, 3);
        EXPECT_EQ (Bytes (back->data, back->data + 15), Bytes (mask.data, mask.data + 15));
    }
}

TEST (SxImageStoredForms, WritersRefuseWhatTheSizeFieldsCannotCarry)
{
    // The compressed header holds signed 16-bit sides, so 32767 is the largest. 40000 must be
    // refused before anything enters the set, while the plain form writes sizes as text and
    // accepts it.
    SxImageRgbaBytes wide (40000, 1);
    SxPropertySet set;
    EXPECT_FALSE (wide.writeToProperties (set, "w", false));
    EXPECT_EQ (set.size(), 0);
    EXPECT_TRUE (wide.writeToProperties (set, "w", true));

    SxImageRgbaBytes widest (32767, 1);
    EXPECT_TRUE (widest.writeToProperties (set, "ok", false));

    // A default-constructed image has no pixels to store, so writing it is refused.
    SxImageRgbaBytes empty;
    EXPECT_FALSE (empty.writeToProperties (set, "e", false));
    SxImageAlphaByte wideMask (1, 32768);
    EXPECT_FALSE (wideMask.writeToProperties (set, "m", false));
}

TEST (SxImageStoredForms, BadPropertyInputsGiveNull)
{
    // Runs at once and yields the text of a valid 2 x 2 image, from which the truncated case is
    // cut.
    auto validText = [] {
        SxPropertySet s;
        numberedImage (2, 2)->writeToProperties (s, "x", false);
        return s.getValue ("x_data");
    }();

    // maskNullToo is cleared where the outcome is checked for colour images alone.
    struct Case { const char* what; juce::String data; bool maskNullToo = true; };
    // The truncated case keeps the count, the dot and three characters, so the count promises more
    // than is there. The bytes 0xff 0xff read as a signed width of -1. The huge size needs 32767 *
    // 32767 * 4 = 4294705156 bytes in colour but a quarter of that as a mask, so the mask result
    // is left open.
    const std::vector<Case> cases {
        { "empty", "" },
        { "no dot", "12ABCD" },
        { "count not decimal", "-4.ABCDEFGH" },
        { "count larger than the characters", "100.ABCD" },
        { "truncated blob", validText.substring (0, validText.indexOfChar ('.') + 4) },
        { "corrupt zlib", JuceBase64::encode ("garbage that is not zlib", 24) },
        { "only the flag", JuceBase64::encode (deflate ({ 0 })) },
        { "zero width", JuceBase64::encode (deflate ({ 0, 0, 0, 1, 0, 1, 2, 3, 4 })) },
        { "negative width", JuceBase64::encode (deflate ({ 0, 0xff, 0xff, 1, 0 })) },
        // 32767 x 32767 colour pixels pass the 16-bit fields but not the reader's cap.
        { "huge size", JuceBase64::encode (deflate ({ 0, 0xff, 0x7f, 0xff, 0x7f })), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SxPropertySet set;
        set.setText ("x_data", c.data);
        // The result goes into an owning pointer so that an image returned by mistake is still
        // freed.
        EXPECT_EQ (ImagePtr (SxImageRgbaBytes::createFromProperties (set, "x", false)), nullptr);
        if (c.maskNullToo)
            EXPECT_EQ (std::unique_ptr<SxImageAlphaByte> (SxImageAlphaByte::createFromProperties (set, "x", false)), nullptr);
    }

    SxPropertySet missing;
    EXPECT_EQ (ImagePtr (SxImageRgbaBytes::createFromProperties (missing, "x", false)), nullptr);
    // 16 bytes are just right for 2 x 2 colour pixels, which leaves the negative width as the
    // reason for refusal.
    missing.setText ("x_data", juce::MemoryBlock (16, true).toBase64Encoding());
    missing.setInt ("x_width", -2);
    missing.setInt ("x_height", 2);
    EXPECT_EQ (ImagePtr (SxImageRgbaBytes::createFromProperties (missing, "x", true)), nullptr);
}

TEST (SxImageStoredForms, ShortCompressedPixelsLeaveZeros)
{
    SxPropertySet set;
    // Declares 2 x 1 pixels, or 8 bytes, and supplies 3. A short blob is accepted with the rest
    // zero, unlike a bad size.
    set.setText ("s_data", JuceBase64::encode (deflate ({ 0, 2, 0, 1, 0, 9, 9, 9 })));
    ImagePtr image (SxImageRgbaBytes::createFromProperties (set, "s", false));
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (Bytes (image->data, image->data + 8), (Bytes { 9, 9, 9, 0, 0, 0, 0, 0 }));
}

TEST (SxImageStoredForms, StreamRecordTaggedAndUntagged)
{
    const auto blob = deflate ({ 0, 1, 0, 1, 0, 11, 22, 33, 44 });

    juce::MemoryOutputStream tagged;
    tagged.write ("IMAG", 4);
    tagged.writeInt ((int) blob.getSize());
    tagged << blob;
    // The stream must copy here: getMemoryBlock() returns a temporary that is gone after this
    // statement.
    juce::MemoryInputStream taggedIn (tagged.getMemoryBlock(), true);
    ImagePtr fromTagged (SxImageRgbaBytes::createFromStream (taggedIn));
    ASSERT_NE (fromTagged, nullptr);
    // The first stored byte ends up lowest: 11, 22, 33, 44 are 0x0b, 0x16, 0x21, 0x2c and give
    // 0x2c21160b.
    EXPECT_EQ (fromTagged->getPixel (0, 0), 0x2c21160bu);

    // An untagged record is read from where the stream stood, not from its start.
    juce::MemoryOutputStream untagged;
    untagged.write ("xyz", 3);
    untagged << blob;
    juce::MemoryInputStream untaggedIn (untagged.getMemoryBlock(), true);
    // Skips the three foreign bytes. A reader that rewound to look for the tag would meet xyz
    // instead of the blob.
    untaggedIn.setPosition (3);
    ImagePtr fromUntagged (SxImageRgbaBytes::createFromStream (untaggedIn));
    ASSERT_NE (fromUntagged, nullptr);
    EXPECT_EQ (fromUntagged->getPixel (0, 0), 0x2c21160bu);
}

TEST (SxImageStoredForms, BadStreamRecordsGiveNull)
{
    const auto blob = deflate ({ 0, 1, 0, 1, 0, 11, 22, 33, 44 });
    // The count is passed separately so that it can contradict the payload.
    auto record = [&] (int count, const juce::MemoryBlock& payload) {
        juce::MemoryOutputStream out;
        out.write ("IMAG", 4);
        out.writeInt (count);
        out << payload;
        return out.getMemoryBlock();
    };
    struct Case { const char* what; juce::MemoryBlock bytes; };
    // In the zero height case the count matches its blob, so the refusal has to come from the size
    // inside.
    const std::vector<Case> cases {
        { "empty", {} },
        { "tag only", juce::MemoryBlock ("IMAG", 4) },
        { "count beyond the stream", record ((int) blob.getSize() + 1, blob) },
        { "negative count", record (-5, blob) },
        { "zero count", record (0, blob) },
        { "zero height", record ((int) deflate ({ 0, 1, 0, 0, 0 }).getSize(), deflate ({ 0, 1, 0, 0, 0 })) },
        { "untagged garbage", juce::MemoryBlock ("not a record at all", 19) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryInputStream in (c.bytes, false);
        EXPECT_EQ (ImagePtr (SxImageRgbaBytes::createFromStream (in)), nullptr);
    }
}

TEST (SxImageStoredForms, RawFileRoundTripsAndDeletesOnRequest)
{
    auto image = numberedImage (3, 2);
    ASSERT_TRUE (image->saveRawFile ("origBeforeEdit.tmp"));
    const auto file = SxImageRgbaBytes::rawFileLocation ("origBeforeEdit.tmp");
    EXPECT_TRUE (file.getFullPathName().endsWith ("/Quillet Art/origBeforeEdit.tmp"));
    // The raw form is a 4-byte header with two 16-bit sides, followed by the 24 bare pixel bytes;
    // there is no flag and no compression.
    EXPECT_EQ (file.getSize(), 4 + 24);

    // Starts as 1 x 1 to show that loading replaces both the size and the buffer of an image
    // already in use.
    SxImageRgbaBytes loaded (1, 1);
    ASSERT_TRUE (loaded.loadRawFile ("origBeforeEdit.tmp", false));
    EXPECT_EQ (loaded.name, "");
    EXPECT_TRUE (loaded.ownsData);
    EXPECT_EQ (loaded.width, 3);
    EXPECT_EQ (Bytes (loaded.data, loaded.data + 24), Bytes (image->data, image->data + 24));
    EXPECT_TRUE (file.existsAsFile());

    // The second argument asks for the file to be deleted once it has been loaded.
    ASSERT_TRUE (loaded.loadRawFile ("origBeforeEdit.tmp", true));
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_FALSE (loaded.loadRawFile ("origBeforeEdit.tmp", false));
    // A failed load does not keep the earlier picture: the pixels are gone, so a caller must check
    // the result before using data.
    EXPECT_EQ (loaded.data, nullptr);

    image->saveRawFile ("gone.tmp");
    deleteRawFile ("gone.tmp");
    EXPECT_FALSE (SxImageRgbaBytes::rawFileLocation ("gone.tmp").existsAsFile());
}

TEST (SxImageStoredForms, RawFileRefusalsAndShortFiles)
{
    // The raw header's sides are unsigned, so the largest is 65535 here, against 32767 in the
    // compressed form.
    SxImageRgbaBytes tooWide (65536, 1);
    EXPECT_FALSE (tooWide.saveRawFile ("wide.tmp"));
    SxImageRgbaBytes widest (65535, 1);
    EXPECT_TRUE (widest.saveRawFile ("wide.tmp"));
    SxImageRgbaBytes back;
    ASSERT_TRUE (back.loadRawFile ("wide.tmp", true));
    EXPECT_EQ (back.width, 65535);

    // A name that climbs out of the raw file folder is refused.
    EXPECT_FALSE (SxImageRgbaBytes (1, 1).saveRawFile ("../escape.tmp"));
    EXPECT_FALSE (SxImageRgbaBytes().saveRawFile ("empty.tmp"));

    struct Case { const char* what; Bytes bytes; bool ok; };
    // The first case declares 2 x 1 pixels, 8 bytes, and has 4: it loads with the other 4 zero. At
    // least some pixel data must follow the header, so a bare header fails even with valid sides.
    const std::vector<Case> cases {
        { "two pixels declared, one present", { 2, 0, 1, 0, 1, 2, 3, 4 }, true },
        { "zero width", { 0, 0, 1, 0, 1, 2, 3, 4 }, false },
        { "header only", { 1, 0, 1, 0 }, false },
        { "truncated header", { 1, 0 }, false },
        { "huge sides, no pixels", { 0xff, 0xff, 0xff, 0xff, 1 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (SxImageRgbaBytes::rawFileLocation ("case.tmp").replaceWithData (c.bytes.data(), c.bytes.size()));
        SxImageRgbaBytes image;
        EXPECT_EQ (image.loadRawFile ("case.tmp", false), c.ok);
        if (c.ok)
            EXPECT_EQ (Bytes (image.data, image.data + 8), (Bytes { 1, 2, 3, 4, 0, 0, 0, 0 }));
        else
            EXPECT_EQ (image.data, nullptr);
    }
}

TEST (SxImageStoredForms, LoweredPixelLimitRefusesLargerSizesInEveryReader)
{
    // 4 x 4 colour pixels are 64 bytes: at the lowered limit; 5 x 4 is above it.
    const auto blob = [] (uint8_t width) { return deflate ({ 0, width, 0, 4, 0, 1, 2, 3, 4 }); };
    auto viaProperties = [&] (uint8_t width) {
        SxPropertySet set;
        set.setText ("x_data", JuceBase64::encode (blob (width)));
        return ImagePtr (SxImageRgbaBytes::createFromProperties (set, "x", false)) != nullptr;
    };
    auto viaStream = [&] (uint8_t width) {
        juce::MemoryOutputStream out;
        out.write ("IMAG", 4);
        out.writeInt ((int) blob (width).getSize());
        out << blob (width);
        juce::MemoryInputStream in (out.getMemoryBlock(), true);
        return ImagePtr (SxImageRgbaBytes::createFromStream (in)) != nullptr;
    };
    auto viaRawFile = [] (uint8_t width) {
        const Bytes bytes { width, 0, 4, 0, 1, 2, 3, 4 };
        EXPECT_TRUE (SxImageRgbaBytes::rawFileLocation ("limit.tmp").replaceWithData (bytes.data(), bytes.size()));
        SxImageRgbaBytes image;
        return image.loadRawFile ("limit.tmp", true);
    };

    // The pass with 0 uses the normal limit and shows that the wider image is otherwise readable;
    // with 64 the same bytes must be refused.
    for (int64_t limit : { int64_t (0), int64_t (64) })
    {
        SCOPED_TRACE (limit);
        // Lives for one pass of the loop, so the normal limit is back before the next pass and
        // before the check after the loop.
        LoweredPixelLimit lowered (limit);
        const bool fiveWide = limit == 0;
        EXPECT_TRUE (viaProperties (4));
        EXPECT_EQ (viaProperties (5), fiveWide);
        EXPECT_TRUE (viaStream (4));
        EXPECT_EQ (viaStream (5), fiveWide);
        EXPECT_TRUE (viaRawFile (4));
        EXPECT_EQ (viaRawFile (5), fiveWide);
    }
    EXPECT_EQ (quillet::readerlimits::pixelByteLimit(), quillet::readerlimits::maxPixelBytes);
}
