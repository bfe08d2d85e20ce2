// The GIMP plug-in's request and result layouts, byte for byte, and the checks
// that keep a short or hostile result away from the image.
#include "hosts/gimp/GimpExchangeFormat.h"

#include <gmock/gmock.h>

using namespace quillet::gimp;
using ::testing::ElementsAreArray;

namespace
{
// Writes each value as four bytes, lowest first, so 12 becomes 12, 0, 0, 0. The cast to unsigned
// lets negative lengths be written too: -1 becomes four 0xff bytes.
std::vector<uint8_t> le (std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> out;
    for (auto value : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back ((uint8_t) ((uint32_t) value >> shift));
    return out;
}

std::vector<uint8_t> operator+ (std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Adds no terminator, so callers append '\0' themselves where the layout counts one.
std::vector<uint8_t> bytes (const std::string& text) { return { text.begin(), text.end() }; }

// The smallest picture with more than one pixel: 2 pixels of 3 bytes make 6 row bytes, with no
// padding. Mask and profile stay empty, which stands for no selection and no colour profile.
RequestImage twoByOneRgb()
{
    RequestImage image;
    image.width = 2;
    image.height = 1;
    image.layout = { 3, 3 };
    image.rowBytes = 6;
    image.pixels = { 10, 20, 30, 40, 50, 60 };
    return image;
}

/** A result file as Quillet Art writes it, with the given pixel block. */
std::vector<uint8_t> resultFile (int32_t blockLength, const std::vector<uint8_t>& blockBytes)
{
    // Both text lengths count the terminator: 11 + 1 = 12 for the name and 8 + 1 = 9 for the
    // action data. The block length is passed separately from the bytes so that a test can make
    // the two disagree.
    return le ({ 12 }) + bytes (std::string ("Quillet Art") + '\0') + le ({ 9 }) + bytes (std::string ("<a b=1/>") + '\0')
           + le ({ blockLength }) + blockBytes;
}
} // namespace

TEST (GimpExchangeFormat, TheRequestIsWrittenFieldByField)
{
    auto image = twoByOneRgb();
    image.mask = { 255, 0 };
    image.profile = { 'i', 'c', 'c' };

    const auto written = writeRequest (image, {});

    // Spelled out as plain numbers instead of being built with the header's own helpers, so a
    // changed field order or byte order shows up here. The profile, the pixels and the mask each
    // follow their own length: 3, 6 and 2.
    const auto expected = le ({ 12 }) + bytes (std::string ("Quillet Art") + '\0')
                          + le ({ 0,                // extra data length: interactive
                                  2, 0,             // high and low plane
                                  0, 0, 2, 1,       // left, top, right, bottom
                                  3, 6,             // mode, row bytes
                                  1, 0, 0, 2, 1, 2, // has-mask, mask rectangle, mask row bytes
                                  3 })
                          + bytes ("icc") + le ({ 6 }) + std::vector<uint8_t> { 10, 20, 30, 40, 50, 60 } + le ({ 2 })
                          + std::vector<uint8_t> { 255, 0 };
    EXPECT_THAT (written, ElementsAreArray (expected));
}

TEST (GimpExchangeFormat, AReplayCarriesItsExtraDataAndNoSelectionNoMask)
{
    const auto written = writeRequest (twoByOneRgb(), { 'G', 'I', 'M', 'P' });

    // The run of numbers holds the planes (2, 0), the rectangle (0, 0, 2, 1), mode and row bytes
    // (3, 6), then seven zeros: has-mask, the four mask edges, the mask row bytes and the profile
    // length. The final 6 is the length of the pixel block.
    const auto head = le ({ 12 }) + bytes (std::string ("Quillet Art") + '\0') + le ({ 4 }) + bytes ("GIMP")
                      + le ({ 2, 0, 0, 0, 2, 1, 3, 6, 0, 0, 0, 0, 0, 0, 0 }) + le ({ 6 });
    // Without this check a short request would send the iterators below past the end of the
    // vector.
    ASSERT_GE (written.size(), head.size());
    EXPECT_THAT (std::vector<uint8_t> (written.begin(), written.begin() + (long) head.size()), ElementsAreArray (head));
    EXPECT_THAT (std::vector<uint8_t> (written.end() - 4, written.end()), ElementsAreArray (le ({ 0 }))); // empty mask block
}

TEST (GimpExchangeFormat, EachDrawableKindHasItsLayout)
{
    const struct
    {
        bool rgb, alpha, sixteen;
        int mode, planes, bytesPerPixel;
    } cases[] = {
        { true, false, false, 3, 3, 3 },  { true, true, false, 3, 4, 4 },   { false, false, false, 1, 1, 1 },
        { false, true, false, 1, 2, 2 },  { true, false, true, 11, 3, 6 },  { true, true, true, 11, 4, 8 },
        { false, false, true, 10, 1, 2 },
        // 16-bit grey with alpha travels as RGBA so that alpha and precision come back.
        { false, true, true, 11, 4, 8 },
    };
    // At 8 bits alpha changes the plane count and not the mode. Sixteen-bit samples take two bytes
    // each, so four planes make 8 bytes per pixel.
    for (const auto& c : cases)
    {
        const auto layout = layoutFor (c.rgb, c.alpha, c.sixteen);
        EXPECT_EQ (layout.mode, c.mode) << c.rgb << c.alpha << c.sixteen;
        EXPECT_EQ (layout.planes, c.planes) << c.rgb << c.alpha << c.sixteen;
        EXPECT_EQ (layout.bytesPerPixel(), c.bytesPerPixel) << c.rgb << c.alpha << c.sixteen;
    }
}

TEST (GimpExchangeFormat, SixteenBitSamplesUseTheExchangeScaleLittleEndian)
{
    const uint16_t samples[] = { 0, 65535, 32768, 1, 65534, 12345 };
    const auto block = packPixels (samples, 2, 1, { 11, 3 });
    // Each sample is scaled from 0 ... 65535 to 0 ... 32768 and rounded to the nearest step. 65535
    // becomes 0x8000, and 12345 becomes 6172.6, rounded to 6173 = 0x181d and stored as 0x1d, 0x18.
    const std::vector<uint8_t> expected { 0, 0, 0x00, 0x80, 0x00, 0x40, 1, 0, 0xff, 0x7f, 0x1d, 0x18 };
    EXPECT_THAT (block, ElementsAreArray (expected));

    // Back again: the full scale returns exactly, and every value within one step.
    const auto back = unpackPixels (block.data(), 12, 2, 1, { 11, 3 });
    const auto* values = reinterpret_cast<const uint16_t*> (back.data());
    EXPECT_EQ (values[0], 0);
    EXPECT_EQ (values[1], 65535);
    // One exchange step spans about two 16-bit values, so neighbours can't all return exactly: 1
    // is sent as 1 and comes back as about 2.
    for (int i = 2; i < 6; ++i)
        EXPECT_NEAR (values[i], samples[i], 2) << i;
    // Scaled up, 40000 would be about 79999, which doesn't fit 16 bits, so it has to be clamped
    // rather than wrap round.
    EXPECT_EQ (fromExchangeSample (40000), 65535); // above full scale
}

TEST (GimpExchangeFormat, GreySixteenBitUsesTheSameScale)
{
    const uint16_t samples[] = { 65535, 0, 257 };
    const auto block = packPixels (samples, 3, 1, { 10, 1 });
    // 257 scales to 128.5 and a little more, so it rounds up to 129 = 0x81.
    EXPECT_THAT (block, ElementsAreArray ({ 0x00, 0x80, 0, 0, 0x81, 0x00 }));
    const auto back = unpackPixels (block.data(), 6, 3, 1, { 10, 1 });
    const auto* values = reinterpret_cast<const uint16_t*> (back.data());
    EXPECT_EQ (values[0], 65535);
    EXPECT_EQ (values[1], 0);
    EXPECT_NEAR (values[2], 257, 1);
}

TEST (GimpExchangeFormat, UnpackSkipsTheBytesBetweenRows)
{
    // Two rows of one RGB pixel with 4 row bytes each; the 9s are padding and must not reach the
    // packed result.
    const std::vector<uint8_t> block { 1, 2, 3, 9, 4, 5, 6, 9 };
    EXPECT_THAT (unpackPixels (block.data(), 4, 1, 2, { 3, 3 }), ElementsAreArray ({ 1, 2, 3, 4, 5, 6 }));
}

TEST (GimpExchangeFormat, AWholeResultIsRead)
{
    const auto file = resultFile (6, { 1, 2, 3, 4, 5, 6 });
    std::string error;
    // The request image supplies the expected block size, 2 * 1 * 3 = 6 bytes. The texts come back
    // without the terminator that their stored lengths include.
    const auto result = readResult (file.data(), file.size(), twoByOneRgb(), error);
    ASSERT_TRUE (result.has_value()) << error;
    EXPECT_EQ (result->applicationName, "Quillet Art");
    EXPECT_EQ (result->actionData, "<a b=1/>");
    EXPECT_THAT (result->pixels, ElementsAreArray ({ 1, 2, 3, 4, 5, 6 }));
}

TEST (GimpExchangeFormat, ShortOrHostileResultsAreRefused)
{
    // The valid file has 39 bytes. Dropping the last 10 removes the 4-byte block length and the 6
    // pixels, so the file ends right after the action data.
    const auto whole = resultFile (6, { 1, 2, 3, 4, 5, 6 });
    const struct
    {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        { "empty", {} },
        { "cut in the name length", { 12, 0 } },
        { "cut in the name", le ({ 12 }) + bytes ("Quill") },
        { "no action data", le ({ 12 }) + bytes (std::string ("Quillet Art") + '\0') },
        { "negative text length", le ({ -1 }) + bytes ("Quillet Art") },
        { "huge text length", le ({ 0x7fffffff }) + bytes ("Quillet Art") },
        { "no pixel block", std::vector<uint8_t> (whole.begin(), whole.end() - 10) },
        { "cut in the pixels", std::vector<uint8_t> (whole.begin(), whole.end() - 1) },
        { "block one byte short", resultFile (5, { 1, 2, 3, 4, 5 }) },
        { "block one byte long", resultFile (7, { 1, 2, 3, 4, 5, 6, 7 }) },
        { "block claims more than is there", resultFile (6, { 1, 2, 3 }) },
        { "negative block", resultFile (-6, { 1, 2, 3, 4, 5, 6 }) },
    };
    for (const auto& c : cases)
    {
        // Declared inside the loop so that a message from an earlier case can't satisfy the check
        // for this one.
        std::string error;
        EXPECT_FALSE (readResult (c.file.data(), c.file.size(), twoByOneRgb(), error).has_value()) << c.what;
        EXPECT_FALSE (error.empty()) << c.what;
    }
}

TEST (GimpExchangeFormat, UnselectedPixelsKeepTheDrawablesOwnSamples)
{
    // Two-byte pixels: unselected, partly selected, selected.
    const std::vector<uint8_t> original { 1, 2, 3, 4, 5, 6 };
    std::vector<uint8_t> result { 9, 9, 8, 8, 7, 7 };
    // The mask has one entry per pixel, so entry 0 restores two bytes. The partly selected pixel
    // keeps the result as it is and is not blended with the original.
    keepUnselected (result, original, { 0, 100, 255 }, 2);
    EXPECT_THAT (result, ElementsAreArray ({ 1, 2, 8, 8, 7, 7 }));

    // No selection, or sizes that do not match: the result stays.
    std::vector<uint8_t> unchanged { 9, 9, 8, 8, 7, 7 };
    keepUnselected (unchanged, original, {}, 2);
    // Two mask entries can't cover three pixels. Applying them anyway would put the first two
    // pixels back to 1, 2, 3, 4.
    keepUnselected (unchanged, original, { 0, 0 }, 2);
    EXPECT_THAT (unchanged, ElementsAreArray ({ 9, 9, 8, 8, 7, 7 }));
}
