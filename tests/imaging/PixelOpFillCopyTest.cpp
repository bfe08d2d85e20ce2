/*
 * Checks the fill, invert, clear and copy operations and the rectangle type they take. Results are
 * judged mostly by counting: an operation runs on a fresh buffer and countPixelsEqualTo() tells
 * how many pixels it touched, which works because a fresh buffer reads as zero and the words
 * written are not zero. For copies, number() first gives every source pixel its own word, so a
 * pixel that lands in the wrong place is noticed.
 */
#include "imaging/InclusiveRect.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
/** Makes every pixel different: word = x | y << 8 | 0x55 << 16 | 0xaa << 24. */
void number (SxImageRgbaBytes& image)
{
    // x fills the alpha byte and y the red byte, so words stay distinct only while both sizes are
    // at most 256. The fixed upper bytes keep a word from ever being 0, which the copy test takes
    // to mean untouched.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.setPixel ((uint32_t) x | (uint32_t) y << 8 | 0x55u << 16 | 0xaau << 24, x, y);
}

int countPixelsEqualTo (const SxImageRgbaBytes& image, uint32_t word)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            n += image.getPixel (x, y) == word;
    return n;
}
} // namespace

TEST (PixelOpFillCopy, UnsetMarkerAndWidths)
{
    const auto unset = InclusiveRect::unset();
    EXPECT_TRUE (unset.isUnset());
    EXPECT_EQ (unset.left, 50000.0f);
    EXPECT_EQ (unset.top, 50000.0f);
    EXPECT_EQ (unset.right, -50000.0f);
    EXPECT_EQ (unset.bottom, -50000.0f);
    EXPECT_FALSE (InclusiveRect::wholeImage (3, 2).isUnset());
    EXPECT_EQ (InclusiveRect::wholeImage (3, 2).truncatedWidth(), 3);
    EXPECT_EQ (InclusiveRect::wholeImage (3, 2).truncatedHeight(), 2);
    // 2.0 - 0.5 + 1 = 2.5 is cut to 2: the width comes from the difference of the sides, not from
    // the pixels 0, 1 and 2 they fall in.
    EXPECT_EQ ((InclusiveRect { 0.5f, 0.0f, 2.0f, 0.0f }).truncatedWidth(), 2);
    EXPECT_EQ ((InclusiveRect { NAN, 0.0f, 2.0f, 0.0f }).truncatedWidth(), 0);
}

TEST (PixelOpFillCopy, WholeBufferFillsInvertAndClear)
{
    SxImageRgbaBytes image (7, 3);
    fillAll (&image, 0x11223344u);
    EXPECT_EQ (countPixelsEqualTo (image, 0x11223344u), 21);
    fillAll (&image, 0x80808080u);   // the byte-equal word takes the memset path
    EXPECT_EQ (countPixelsEqualTo (image, 0x80808080u), 21);

    image.setPixel (0xff102030u, 6, 2);
    invertColours (&image);
    EXPECT_EQ (image.getPixel (6, 2), 0x00efdf30u);   // alpha 0x30 kept, colours inverted
    EXPECT_EQ (image.getPixel (0, 0), 0x7f7f7f80u);

    clearAll (&image);
    EXPECT_EQ (countPixelsEqualTo (image, 0u), 21);
}

TEST (PixelOpFillCopy, FillRectClampsToTheBuffer)
{
    struct Case { InclusiveRect rect; int expectedCount; };
    // Sides are inclusive: 1..2 by 1..2 is 4 pixels, and 0.5..1.5 covers x 0 and 1. A NaN side
    // must give no pixels and not be taken for 0.
    const Case cases[] = {
        { { 1, 1, 2, 2 }, 4 },
        { { -5, -5, 1, 0 }, 2 },           // hanging off the top-left
        { { 3, 1, 100, 100 }, 4 },         // hanging off the bottom-right (x 3..4, y 1..2)
        { { 0.5f, 0, 1.5f, 0 }, 2 },       // fractional sides truncate
        { { 2, 2, 1, 1 }, 0 },             // inverted
        { { 10, 0, 20, 2 }, 0 },           // beside the buffer
        { { NAN, 0, 2, 2 }, 0 },
        { InclusiveRect::unset(), 0 },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes image (5, 3);
        fillRect (&image, c.rect, 0xdeadbeefu);
        EXPECT_EQ (countPixelsEqualTo (image, 0xdeadbeefu), c.expectedCount)
            << c.rect.left << " " << c.rect.top << " " << c.rect.right << " " << c.rect.bottom;
    }
}

TEST (PixelOpFillCopy, FillMaskRectIsClampedToTheMask)
{
    struct Case { int left, top, right, bottom, expectedCount; };
    const Case cases[] = {
        { 1, 1, 2, 1, 2 },
        { -10, -10, 100, 100, 12 },
        { 3, 2, 3, 2, 1 },
        { 4, 0, 9, 9, 0 },
        { 2, 2, 1, 1, 0 },
    };
    for (const auto& c : cases)
    {
        SxImageAlphaByte mask (4, 3);
        fillMaskRect (&mask, c.left, c.top, c.right, c.bottom, 200);
        EXPECT_EQ (std::count (mask.data, mask.data + 12, (uint8_t) 200), c.expectedCount) << c.left << " " << c.top;
    }
    fillMaskRect (nullptr, 0, 0, 1, 1, 1);
}

TEST (PixelOpFillCopy, CopyRectLandsAndClips)
{
    struct Case { InclusiveRect srcRect; int dstX, dstY; int firstX, firstY; int srcX, srcY; int copiedCount; };
    // (firstX, firstY) in the destination must hold source pixel (srcX, srcY).
    const Case cases[] = {
        { { 1, 1, 3, 2 }, 0, 0, 0, 0, 1, 1, 6 },
        { { -2, -1, 1, 1 }, 0, 0, 2, 1, 0, 0, 4 },       // source hanging off: clipped, offset kept
        { { 0, 0, 5, 3 }, 3, 2, 3, 2, 0, 0, 6 },         // destination hanging off the bottom-right
        { { 2, 0, 4, 0 }, -1, 0, 0, 0, 3, 0, 2 },        // destination hanging off the left
        { { 0, 0, 9, 9 }, 10, 10, 0, 0, 0, 0, 0 },       // nowhere
        { { 3, 3, 1, 1 }, 0, 0, 0, 0, 0, 0, 0 },         // inverted
    };
    // In the second row the source starts at (-2, -1), so its pixel (0, 0) lands on (2, 1), and
    // only x 0..1 and y 0..1 can be read, hence 4. In the fourth row source x 2 would land on -1
    // and is lost, so x 3 comes first.
    for (const auto& c : cases)
    {
        SxImageRgbaBytes src (6, 4);
        number (src);
        SxImageRgbaBytes dst (6, 4);
        copyRect (&dst, &src, c.srcRect, c.dstX, c.dstY);
        // Of the 6 * 4 = 24 pixels, those no longer 0 were written.
        const int copied = 24 - countPixelsEqualTo (dst, 0u);
        EXPECT_EQ (copied, c.copiedCount) << c.srcRect.left << " " << c.dstX;
        if (c.copiedCount > 0)
            EXPECT_EQ (dst.getPixel (c.firstX, c.firstY), src.getPixel (c.srcX, c.srcY));

        SxImageRgbaBytes tile (6, 4);
        // copySubRect takes the same arguments and must clip the same way, down to the pixels left
        // alone.
        copySubRect (&tile, &src, c.srcRect, c.dstX, c.dstY);
        EXPECT_EQ (std::memcmp (tile.data, dst.data, tile.byteCount()), 0);
    }
}

TEST (PixelOpFillCopy, SameSizeWholeCopyIsExactAndSelfCopiesOverlapSafely)
{
    SxImageRgbaBytes src (9, 5);
    number (src);
    SxImageRgbaBytes dst (9, 5);
    copyRect (&dst, &src, InclusiveRect::wholeImage (9, 5), 0, 0);
    EXPECT_EQ (std::memcmp (dst.data, src.data, src.byteCount()), 0);

    // Shift down-right by one within the same buffer, like a memmove.
    copyRect (&dst, &dst, { 0, 0, 7, 3 }, 1, 1);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 9; ++x)
            ASSERT_EQ (dst.getPixel (x, y), src.getPixel (x - 1, y - 1)) << x << ", " << y;
    // Shifting back up-left needs the opposite copy order. Without a temporary, going down-right
    // top row first, or up-left bottom row first, would overwrite rows before they are read.
    copyRect (&dst, &dst, { 1, 1, 8, 4 }, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ (dst.getPixel (x, y), src.getPixel (x, y)) << x << ", " << y;
}
