/*
 * Pins down what callers may rely on in the pixel buffer: its initial contents, access outside its
 * edges, empty sizes, numbered names, channel order and copying between sizes. The tests share no
 * buffers, but the names come from a common count, so they are compared with each other and never
 * with a fixed number.
 */
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/SxImageAlphaByte.h"
#include "platform/DecodedImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>
#include <vector>

TEST (SxImageRgbaBytesBasics, NewBufferIsTransparentBlackAndOutsideReadsZero)
{
    SxImageRgbaBytes image (3, 2);
    ASSERT_NE (image.data, nullptr);
    EXPECT_TRUE (image.ownsData);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (image.getPixel (x, y), 0u);

    // White at the corner makes a read clamped to the edge visible: (-1, 0) would then give white
    // instead of 0.
    image.setPixel (0xffffffffu, 0, 0);
    EXPECT_EQ (image.getPixel (-1, 0), 0u);
    EXPECT_EQ (image.getPixel (3, 0), 0u);
    EXPECT_EQ (image.getPixel (0, 2), 0u);

    uint32_t out = 0x12345678u;
    // Column 3 is one past the end. Unlike getPixel, which returns 0 there, readPixel leaves the
    // caller's value alone.
    image.readPixel (3, 1, out);
    EXPECT_EQ (out, 0x12345678u);
    image.readPixel (0, 0, out);
    EXPECT_EQ (out, 0xffffffffu);
}

TEST (SxImageRgbaBytesBasics, NonPositiveSizesGiveAnEmptyBuffer)
{
    for (auto [w, h] : { std::pair { 0, 5 }, { 5, 0 }, { -3, 4 }, { 4, -3 } })
    {
        SxImageRgbaBytes image (w, h);
        EXPECT_TRUE (image.isEmpty());
        EXPECT_EQ (image.data, nullptr);
        SxImageAlphaByte mask (w, h);
        EXPECT_EQ (mask.data, nullptr);
    }
}

TEST (SxImageRgbaBytesBasics, NamesCountUpAndCopiesGetTheirOwn)
{
    SxImageRgbaBytes a (1, 1);
    SxImageRgbaBytes b (a);
    // Holds only while no other thread makes a buffer between the two lines above.
    EXPECT_EQ (b.name.getIntValue(), a.name.getIntValue() + 1);
}

// Render threads make buffers while the message thread does; under
// ThreadSanitizer a plain counter fails here, elsewhere it may lose counts.
TEST (SxImageRgbaBytesBasics, BuffersMadeOnTwoThreadsAtOnceGetDistinctNames)
{
    constexpr int perThread = 2000;
    std::vector<int> names[2];
    auto make = [] (std::vector<int>& out) {
        // Each buffer is gone before the next is made, so a name must not be reused once its owner
        // is destroyed.
        for (int i = 0; i < perThread; ++i)
            out.push_back (SxImageRgbaBytes().name.getIntValue());
    };
    // std::thread copies its arguments; std::ref makes it fill names[1] itself, which may be read
    // only after the join.
    std::thread other (make, std::ref (names[1]));
    make (names[0]);
    other.join();

    std::set<int> distinct (names[0].begin(), names[0].end());
    distinct.insert (names[1].begin(), names[1].end());
    EXPECT_EQ ((int) distinct.size(), 2 * perThread);
}

TEST (SxImageRgbaBytesBasics, DecodedImageRoundTripReordersChannels)
{
    quillet::platform::DecodedImage decoded;
    decoded.width = 1;
    decoded.height = 1;
    decoded.rgba = { 10, 20, 30, 40 };
    SxImageRgbaBytes image (decoded);
    // Alpha moves from last to first, and the colours are not multiplied by it: red stays 10
    // although alpha is 40.
    EXPECT_EQ (image.data[0], 40);
    EXPECT_EQ (image.data[1], 10);
    EXPECT_EQ (image.data[2], 20);
    EXPECT_EQ (image.data[3], 30);
    EXPECT_EQ (image.toDecodedImage().rgba, decoded.rgba);
}

TEST (SxImageRgbaBytesBasics, CopyPixelsFromDifferentSizeCopiesCommonArea)
{
    SxImageRgbaBytes small (2, 2);
    small.setPixel (0x11111111u, 1, 1);
    SxImageRgbaBytes big (3, 3);
    big.setPixel (0x22222222u, 2, 2);
    big.copyPixelsFrom (small);
    // The common area is the top left 2 by 2, so (1, 1) is its last pixel and (2, 2) lies outside
    // and keeps its value.
    EXPECT_EQ (big.getPixel (1, 1), 0x11111111u);
    EXPECT_EQ (big.getPixel (2, 2), 0x22222222u);
}
