// The exchange layouts a host plug-in and the program speak: every pixel
// layout read and written back gives the host's bytes, the documented
// conversions hold, and a request that lies about its lengths or sizes is
// refused before anything is allocated or copied.
#include "app/HostExchangeFormat.h"

#include "platform/ReaderLimits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace hx = quillet::app::hostexchange;

namespace
{
/** A request of width x height in the mode and planes, rows padded by
    `padding` bytes, filled with random samples (16-bit ones up to 32768). */
hx::HostRequest makeRequest (int mode, int planes, int width, int height, int padding, unsigned seed = 1)
{
    // The rectangle starts at (10, 20), so code that takes right and bottom for width and height
    // gets a wrong size. Planes are counted inclusively: four planes are 0 to 3. The mask
    // rectangle starts at its own origin and is as large as the picture.
    hx::HostRequest request;
    request.head.documentName = "Quillet";
    auto& h = request.header;
    h.lowPlane = 0;
    h.highPlane = planes - 1;
    h.left = 10;
    h.top = 20;
    h.right = 10 + width;
    h.bottom = 20 + height;
    h.mode = mode;
    const int perPixel = hx::bytesPerPixel (mode, planes);
    // perPixel already counts two bytes for a 16-bit sample: three such planes take 6 bytes, so a
    // row of two pixels with 2 bytes of padding is 14 bytes long.
    h.rowBytes = width * perPixel + padding;
    h.maskRight = width;
    h.maskBottom = height;
    request.pixels.assign ((size_t) h.rowBytes * (size_t) height, 0);
    // A fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937 random (seed);
    const bool wide = mode == hx::grey16Mode || mode == hx::rgb16Mode;
    // The inner loop ends at the last sample of the row and leaves the padding at zero, which the
    // round-trip test relies on.
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * perPixel; i += wide ? 2 : 1)
        {
            auto* p = request.pixels.data() + (size_t) y * (size_t) h.rowBytes + (size_t) i;
            if (wide)
            {
                // The remainder runs from 0 to 32768 inclusive, since full intensity is 32768 and
                // not 65535. The low byte goes first: 32768 is stored as 0x00, 0x80.
                const auto v = (uint16_t) (random() % 32769);
                p[0] = (uint8_t) v;
                p[1] = (uint8_t) (v >> 8);
            }
            else
                p[0] = (uint8_t) random();
        }
    return request;
}

// Sends the request through its byte form, so the reader sees what a host would have written. The
// refusal tests depend on writeRequest putting out a contradictory header as it stands. On refusal
// the result is empty and error says why.
std::optional<hx::HostRequest> roundTrip (const hx::HostRequest& request, std::string& error)
{
    const auto bytes = hx::writeRequest (request);
    return hx::readRequest (bytes.data(), bytes.size(), error);
}

// Reads a 16-bit sample with its low byte first: 0x00, 0x40 gives 16384.
int sample (const uint8_t* p) { return p[0] | (p[1] << 8); }

struct Layout
{
    int mode;
    int planes;
};
// Modes 1 and 10 take one or two planes, modes 3 and 11 three to five. A layout added to the
// reader belongs in this list too, or its round trip goes untested.
const Layout everyLayout[] = { { 1, 1 }, { 1, 2 }, { 10, 1 }, { 10, 2 }, { 3, 3 }, { 3, 4 }, { 3, 5 }, { 11, 3 }, { 11, 4 }, { 11, 5 } };
} // namespace

TEST (HostExchangeFormat, EveryLayoutReadAndWrittenBackGivesTheHostsBytes)
{
    for (const auto& layout : everyLayout)
    {
        SCOPED_TRACE (testing::Message() << "mode " << layout.mode << ", planes " << layout.planes);
        // Three bytes of padding make the row distance differ from the row length: mode 3 with
        // three planes has 15 bytes of samples in rows of 18.
        const auto request = makeRequest (layout.mode, layout.planes, 5, 3, 3);
        std::string error;
        const auto read = roundTrip (request, error);
        ASSERT_TRUE (read.has_value()) << error;
        const auto pixels = hx::decodePixels (*read);
        ASSERT_EQ (pixels.width, 5);
        ASSERT_EQ (pixels.height, 3);
        // No selection: the mask goes back as the host had it.
        const auto back = hx::encodePixels (read->header, pixels.argb.data(), pixels.maskFilled ? pixels.mask.data() : nullptr);
        // Fatal on a mismatch, because the loops below index both blocks up to the end of the last
        // row.
        ASSERT_EQ (back.size(), request.pixels.size());

        const bool wide = layout.mode == hx::grey16Mode || layout.mode == hx::rgb16Mode;
        const int rowLength = 5 * hx::bytesPerPixel (layout.mode, layout.planes);
        for (int y = 0; y < 3; ++y)
            for (int i = 0; i < rowLength; i += wide ? 2 : 1)
            {
                const auto at = (size_t) y * (size_t) request.header.rowBytes + (size_t) i;
                // The program keeps 8 bits per sample, and one such step is 32768 / 255, about
                // 128.5. Truncation can lose nearly a whole step: 128 becomes 0 and returns as 0.
                // The 8-bit layouts must match exactly even with random alpha, so colours may not
                // be multiplied by alpha on the way.
                if (wide) // within one 8-bit step
                    EXPECT_NEAR (sample (&back[at]), sample (&request.pixels[at]), 129) << "row " << y << " byte " << i;
                else
                    EXPECT_EQ (back[at], request.pixels[at]) << "row " << y << " byte " << i;
            }
        // The bytes between rows stay zero.
        for (int y = 0; y < 3; ++y)
            for (int i = rowLength; i < request.header.rowBytes; ++i)
                EXPECT_EQ (back[(size_t) y * (size_t) request.header.rowBytes + (size_t) i], 0);
    }
}

TEST (HostExchangeFormat, RowsAreReadByTheirDistanceAndTheirPaddingIgnored)
{
    // Mode 3, three planes, 2 x 1 pixels, row bytes 8: bytes 0-5 are two pixels.
    auto request = makeRequest (hx::rgbMode, 3, 2, 1, 2);
    ASSERT_EQ (request.header.rowBytes, 8);
    request.pixels = { 1, 2, 3, 4, 5, 6, 99, 98 };
    std::string error;
    const auto read = roundTrip (request, error);
    ASSERT_TRUE (read.has_value()) << error;
    const auto pixels = hx::decodePixels (*read);
    // Alpha comes first in the decoded picture and is 255 where the host sent no alpha plane. The
    // 99 and 98 lie in the padding and must not turn up.
    EXPECT_EQ (pixels.argb, (std::vector<uint8_t> { 255, 1, 2, 3, 255, 4, 5, 6 }));
    EXPECT_FALSE (pixels.maskFilled);
}

TEST (HostExchangeFormat, SixteenBitSamplesScaleTruncateAndClamp)
{
    struct Case
    {
        uint16_t value;
        uint8_t expected;
    };
    // The scale is value * 255 / 32768, cut off and not rounded: 128 gives 0.996 and so 0, 129
    // gives 1.004 and so 1, 16384 gives 127.5 and so 127. Values above 32768 are outside the
    // host's range and are held at 255, where a plain cast to a byte would wrap.
    for (const auto& c : { Case { 0, 0 }, Case { 128, 0 }, Case { 129, 1 }, Case { 16384, 127 }, Case { 32768, 255 },
                           Case { 32769, 255 }, Case { 40000, 255 }, Case { 65535, 255 } })
        EXPECT_EQ (hx::sample16ToByte (c.value), c.expected) << c.value;
    EXPECT_EQ (hx::byteToSample16 (255), 32768);
    EXPECT_EQ (hx::byteToSample16 (0), 0);
    // 127 * 32768 / 255 is 16319.75, again cut off. A sample of 16384 therefore comes back as
    // 16319.
    EXPECT_EQ (hx::byteToSample16 (127), 16319);

    // Through the reader too: an RGB 16-bit pixel of 32768, 16384, 65535.
    auto request = makeRequest (hx::rgb16Mode, 3, 1, 1, 0);
    // The three samples have their low byte first and should decode to 255, 127 and 255, the last
    // one by clamping.
    request.pixels = { 0x00, 0x80, 0x00, 0x40, 0xff, 0xff };
    std::string error;
    const auto read = roundTrip (request, error);
    ASSERT_TRUE (read.has_value()) << error;
    EXPECT_EQ (hx::decodePixels (*read).argb, (std::vector<uint8_t> { 255, 255, 127, 255 }));
}

TEST (HostExchangeFormat, TheSelectionIsKeptInvertedAndGoesBackInTheHostsSense)
{
    // A mask block (has-mask set) replaces the fifth plane: 255 selected in
    // the host is 0 (the effect shows) in the program.
    auto request = makeRequest (hx::rgbMode, 5, 2, 2, 0);
    request.header.hasMask = 0x101; // only the lowest byte counts
    request.header.maskRowBytes = 3;
    // Rows are 3 bytes apart but 2 pixels wide, so 77 and the final 0 are padding. Row 0 is 255, 0
    // and turns into 0, 255; row 1 is 10, 200 and turns into 245, 55.
    request.mask = { 255, 0, 77, 10, 200, 0 };
    std::string error;
    auto read = roundTrip (request, error);
    ASSERT_TRUE (read.has_value()) << error;
    auto pixels = hx::decodePixels (*read);
    ASSERT_TRUE (pixels.maskFilled);
    EXPECT_EQ (pixels.mask, (std::vector<uint8_t> { 0, 255, 245, 55 }));
    const auto back = hx::encodePixels (read->header, pixels.argb.data(), pixels.mask.data());
    // With five bytes per pixel the fifth planes sit at 4, 9, 14 and 19. Each gets 255 minus the
    // program's mask, so 245 goes back as 10. The random samples that makeRequest put there are
    // replaced by the selection from the mask block.
    EXPECT_EQ (back[4], 255);
    EXPECT_EQ (back[9], 0);
    EXPECT_EQ (back[14], 10);
    EXPECT_EQ (back[19], 200);

    // The flag without a block: no mask; a block without the flag: ignored.
    for (const auto& variant : { std::pair<int, bool> { 1, false }, std::pair<int, bool> { 0x100, true } })
    {
        // Three planes leave no fifth plane that could supply a selection instead. The flag 0x100
        // counts as unset because its lowest byte is 0.
        auto plain = makeRequest (hx::rgbMode, 3, 2, 2, 0);
        plain.header.hasMask = variant.first;
        plain.header.maskRowBytes = 2;
        if (variant.second)
            plain.mask = { 1, 2, 3, 4 };
        read = roundTrip (plain, error);
        ASSERT_TRUE (read.has_value()) << error;
        EXPECT_FALSE (hx::decodePixels (*read).maskFilled) << variant.first;
    }
}

TEST (HostExchangeFormat, GreySixteenIsWrittenOverBlack)
{
    hx::ImageHeader header;
    header.highPlane = 0;
    header.right = 3;
    header.bottom = 1;
    header.mode = hx::grey16Mode;
    header.rowBytes = 6;
    // Each pixel is alpha, red, green, blue. The last one is white but fully clear, so a writer
    // that ignored alpha would give full intensity there instead of 0.
    const std::vector<uint8_t> argb { 255, 30, 60, 90, /* half transparent */ 128, 200, 200, 200, /* clear */ 0, 255, 255, 255 };
    const auto block = hx::encodePixels (header, argb.data(), nullptr);
    EXPECT_EQ (sample (&block[0]), hx::byteToSample16 (60));
    // The grey is weighted by alpha before it is widened: 200 * 128 / 255 is 100 in whole numbers,
    // which becomes the sample 12850.
    EXPECT_EQ (sample (&block[2]), hx::byteToSample16 (200 * 128 / 255));
    EXPECT_EQ (sample (&block[4]), 0);
}

TEST (HostExchangeFormat, TheHeadAndTheResultReadBackAsWritten)
{
    hx::HostRequest request = makeRequest (hx::rgbMode, 4, 2, 2, 0);
    request.head.documentName = "Quillet";
    // The length in the head has to agree with the extra bytes, because the reader uses it to find
    // where the next part begins.
    request.head.extraDataLength = 5;
    request.extraData = { 1, 2, 3, 4, 5 };
    const auto bytes = hx::writeRequest (request);
    // Text: L = bytes + 1, then the bytes and a zero.
    EXPECT_EQ (bytes[0], 8);
    // The text starts after its 4-byte length and "Quillet" has 7 letters, so its closing zero is
    // at 11 and the length of the extra data follows at 12.
    EXPECT_EQ (bytes[4 + 7], 0);
    std::string error;
    const auto head = hx::readRequestHead (bytes.data(), bytes.size(), error);
    ASSERT_TRUE (head.has_value());
    EXPECT_EQ (head->documentName, "Quillet");
    EXPECT_EQ (head->extraDataLength, 5);
    const auto read = hx::readRequest (bytes.data(), bytes.size(), error);
    ASSERT_TRUE (read.has_value()) << error;
    EXPECT_EQ (read->pixels, request.pixels);

    // A text's bytes after the first zero do not count.
    std::vector<uint8_t> early { 6, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 0, 0, 0, 0, 0 };
    EXPECT_EQ (hx::readRequestHead (early.data(), early.size(), error)->documentName, "ab");

    // Three bytes of pixels match no particular picture and still read back, so comparing the
    // block's size with the request is left to whoever reads the result.
    hx::HostResult result { "Quillet Art", "<plist/>", { 9, 8, 7 } };
    const auto written = hx::writeResult (result);
    const auto back = hx::readResult (written.data(), written.size(), error);
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->applicationName, "Quillet Art");
    EXPECT_EQ (back->actionData, "<plist/>");
    EXPECT_EQ (back->pixels, result.pixels);
    EXPECT_EQ (hx::appliedMarkerBytes(), (std::array<uint8_t, 4> { 32, 0, 0, 0 }));
}

TEST (HostExchangeFormat, EveryTruncationIsRefused)
{
    // Mask and profile are filled so that the cuts also fall inside the optional blocks, not just
    // in the head and the pixels.
    auto request = makeRequest (hx::rgb16Mode, 5, 3, 2, 1);
    request.header.hasMask = 1;
    request.header.maskRowBytes = 3;
    request.mask.assign (6, 9);
    request.profile = { 1, 2, 3 };
    const auto bytes = hx::writeRequest (request);
    std::string error;
    // Without this the loop would prove nothing, since a request that is refused at full length is
    // refused at every shorter one too.
    ASSERT_TRUE (hx::readRequest (bytes.data(), bytes.size(), error).has_value()) << error;
    // Runs from an empty buffer up to one byte short of the whole, so the loss of the very last
    // byte must be noticed as well.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        // A copy of exactly that length, so that a read past it is caught.
        const std::vector<uint8_t> cut (bytes.begin(), bytes.begin() + (long) length);
        EXPECT_FALSE (hx::readRequest (cut.data(), cut.size(), error).has_value()) << length;
    }
}

TEST (HostExchangeFormat, HostileRequestsAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<void (hx::HostRequest&)> change;
    };
    // Each change starts from a valid 4 x 4 picture with 16-byte rows and 64 bytes of pixels, and
    // alters it after the pixels are filled. Where a block could be too short for a second reason,
    // it is made large enough: the short mask rows come with 64 mask bytes, so the row length of 3
    // for 4 pixels is what fails.
    const Case cases[] = {
        { "zero width", [] (hx::HostRequest& r) { r.header.right = r.header.left; } },
        { "negative height", [] (hx::HostRequest& r) { r.header.bottom = r.header.top - 2; } },
        { "no planes", [] (hx::HostRequest& r) { r.header.highPlane = r.header.lowPlane - 1; } },
        { "unknown mode", [] (hx::HostRequest& r) { r.header.mode = 2; } },
        { "RGB with two planes", [] (hx::HostRequest& r) { r.header.highPlane = 1; } },
        { "RGB with six planes", [] (hx::HostRequest& r) { r.header.highPlane = 5; } },
        { "short rows", [] (hx::HostRequest& r) { r.header.rowBytes = 4 * 4 - 1; } },
        { "negative row bytes", [] (hx::HostRequest& r) { r.header.rowBytes = -16; } },
        { "short pixel block", [] (hx::HostRequest& r) { r.pixels.pop_back(); } },
        { "rows further apart than the block", [] (hx::HostRequest& r) { r.header.rowBytes = 1 << 30; } },
        { "one row further apart than the block", [] (hx::HostRequest& r) {
              // With a single row there is no distance to a next one, and the 16 bytes left do
              // hold its pixels. The request must still be refused, because the block is smaller
              // than the row length it claims.
              r.header.bottom = r.header.top + 1;
              r.pixels.resize (16);
              r.header.rowBytes = 0x18000008;
          } },
        { "short mask rows", [] (hx::HostRequest& r) { r.header.hasMask = 1; r.header.maskRowBytes = 3; r.mask.assign (64, 1); } },
        { "short mask block", [] (hx::HostRequest& r) { r.header.hasMask = 1; r.header.maskRowBytes = 4; r.mask.assign (4 * 3 + 3, 1); } },
        { "larger than the reader limit", [] (hx::HostRequest& r) { r.header.right = r.header.left + 30000; r.header.bottom = r.header.top + 30000; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto request = makeRequest (hx::rgbMode, 4, 4, 4, 0);
        c.change (request);
        std::string error;
        EXPECT_FALSE (roundTrip (request, error).has_value());
        EXPECT_FALSE (error.empty());
    }

    // Lengths that claim more than there is, or less than nothing.
    const auto good = hx::writeRequest (makeRequest (hx::rgbMode, 3, 2, 2, 0));
    // Returns a copy of the good request with one 32-bit field overwritten, low byte first. The
    // cast to unsigned keeps the shifts well defined for negative values: -1 is written as four
    // bytes of 255.
    const auto withInt = [&good] (size_t offset, int32_t value) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + (size_t) i] = (uint8_t) ((uint32_t) value >> (8 * i));
        return bytes;
    };
    // The second offset is the 4-byte name length plus the 8 bytes of "Quillet" and its zero. It
    // must be changed along with the document name in makeRequest, or the test would overwrite
    // some other field.
    const size_t nameLength = 0, extraLength = 12;
    for (const auto& bytes : { withInt (nameLength, 1 << 30), withInt (nameLength, -1), withInt (extraLength, -5),
                               withInt (extraLength, 1 << 30) })
    {
        std::string error;
        EXPECT_FALSE (hx::readRequest (bytes.data(), bytes.size(), error).has_value());
    }
}
