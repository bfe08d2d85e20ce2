/*
 * Checks the resampling functions against values worked out in the tests: sampleBilinear at single
 * positions, resampleRect for drawing part of a source into part of a destination, resize and
 * resizeToFill for changing an image in place. Pixels travel as 32-bit words with alpha in the
 * lowest byte, then red, green and blue; argb packs them and channel takes them apart in that same
 * order. Seeded random bytes reveal misplaced pixels, while flat or stepped colours keep the
 * expected numbers readable. Blended and averaged channels are cut to whole numbers, not rounded.
 */
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{
// Nothing is masked, so each argument must be 0 to 255; a larger one would spill into the next
// channel. argb (255, 7, 7, 7) gives 0x070707ff.
uint32_t argb (int a, int r, int g, int b)
{
    return (uint32_t) a | (uint32_t) r << 8 | (uint32_t) g << 16 | (uint32_t) b << 24;
}

// Index 0 is alpha, 1 red, 2 green and 3 blue: index 1 of 0x070707ff shifts by 8 and masks to 7.
int channel (uint32_t word, int index) { return (int) ((word >> (8 * index)) & 0xffu); }

// A fixed seed gives the same bytes on each run, so a failing coordinate can be reproduced.
void randomise (SxImageRgbaBytes& image, unsigned seed)
{
    std::mt19937 random (seed);
    for (size_t i = 0; i < image.byteCount(); ++i)
        image.data[i] = (uint8_t) random();
}
} // namespace

TEST (PixelOpResample, SampleBilinearHandComputedAndEdges)
{
    SxImageRgbaBytes image (2, 2);
    image.setPixel (argb (0, 0, 0, 0), 0, 0);
    image.setPixel (argb (100, 200, 255, 10), 1, 0);
    image.setPixel (argb (200, 0, 255, 20), 0, 1);
    image.setPixel (argb (255, 100, 255, 30), 1, 1);

    EXPECT_EQ (sampleBilinear (&image, 0, 0), argb (0, 0, 0, 0));
    EXPECT_EQ (sampleBilinear (&image, 1, 1), argb (255, 100, 255, 30));
    // x 0.5: top = (50, 100, 127, 5), bottom = (227, 50, 255, 25); y 0.25 mixes 1/4 bottom.
    EXPECT_EQ (sampleBilinear (&image, 0.5f, 0.25f), argb (94, 87, 159, 10));
    // Positions outside are clamped into the buffer.
    EXPECT_EQ (sampleBilinear (&image, -3, 9), argb (200, 0, 255, 20));
    // x 7 clamps to column 1 and y -1 to row 0.
    EXPECT_EQ (sampleBilinear (&image, 7, -1), argb (100, 200, 255, 10));

    // With no pixel to clamp to, an empty buffer and a null pointer both give transparent black.
    SxImageRgbaBytes empty;
    EXPECT_EQ (sampleBilinear (&empty, 0.5f, 0.5f), 0u);
    EXPECT_EQ (sampleBilinear (nullptr, 0, 0), 0u);
}

TEST (PixelOpResample, EqualSizeRectanglesCopyExactlyForEveryType)
{
    SxImageRgbaBytes src (12, 9);
    randomise (src, 1);
    for (int type : { 0, 1, 2, 3, 4, 5, 7 })
    {
        SxImageRgbaBytes dst (12, 9);
        // Both rectangles include their last row and column, so each covers 6 by 5 pixels and the
        // scale is exactly 1.
        resampleRect (&dst, &src, { 2, 1, 7, 5 }, { 5, 3, 10, 7 }, type);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
            {
                const bool inside = x >= 5 && x <= 10 && y >= 3 && y <= 7;
                // Source column 2 lands on column 5 and row 1 on row 3, hence the offsets 3 and 2.
                // Pixels around the rectangle must keep the zeros of the new buffer.
                ASSERT_EQ (dst.getPixel (x, y), inside ? src.getPixel (x - 3, y - 2) : 0u) << "type " << type << " at " << x << ", " << y;
            }

        SxImageRgbaBytes same (src);
        resize (&same, 12, 9, type);
        EXPECT_EQ (std::memcmp (same.data, src.data, src.byteCount()), 0) << "type " << type;
    }
}

TEST (PixelOpResample, AutomaticShrinkAveragesTwoByTwoBlocks)
{
    SxImageRgbaBytes image (100, 60);
    randomise (image, 2);
    // resize works in place, so the averages need a copy taken beforehand. The name is read from
    // image itself because a copied buffer gets a name of its own.
    const SxImageRgbaBytes original (image);
    const juce::String name = image.name;
    resize (&image, 50, 30, resampleAutomatic);
    ASSERT_EQ (image.width, 50);
    ASSERT_EQ (image.height, 30);
    EXPECT_TRUE (image.ownsData);
    EXPECT_EQ (image.name, name);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const int sum = channel (original.getPixel (2 * x, 2 * y), c) + channel (original.getPixel (2 * x + 1, 2 * y), c)
                                + channel (original.getPixel (2 * x, 2 * y + 1), c) + channel (original.getPixel (2 * x + 1, 2 * y + 1), c);
                // The average is truncated: a sum of 1023 is 255.75 and must give 255.
                ASSERT_EQ (channel (image.getPixel (x, y), c), int (sum * 0.25f)) << x << ", " << y << " channel " << c;
            }
}

TEST (PixelOpResample, AutomaticGrowInterpolates)
{
    SxImageRgbaBytes image (50, 1);
    for (int x = 0; x < 50; ++x)
        image.setPixel (argb (255, 4 * x, 0, 0), x, 0);
    // The step is 50 / 100 = 0.5 source pixels. Column 99 would read at 49.5, between column 49
    // and one that does not exist, so it is checked apart from the loop.
    resize (&image, 100, 1, resampleAutomatic);
    ASSERT_EQ (image.width, 100);
    // Destination x samples source x / 2: halfway between 4k and 4k + 4 is 4k + 2.
    for (int x = 0; x < 98; ++x)
        ASSERT_EQ (channel (image.getPixel (x, 0), 1), 2 * x) << x;
    EXPECT_EQ (channel (image.getPixel (99, 0), 1), 196);   // clamped at the last source pixel
    EXPECT_EQ (channel (image.getPixel (99, 0), 0), 255);
}

TEST (PixelOpResample, NearestPicksTheTruncatedPosition)
{
    SxImageRgbaBytes src (4, 4);
    randomise (src, 3);
    SxImageRgbaBytes dst (2, 2);
    // The step is 4 / 2 = 2, so source columns and rows 0 and 2 are taken unmixed.
    resampleRect (&dst, &src, InclusiveRect::wholeImage (4, 4), InclusiveRect::wholeImage (2, 2), resampleNearest);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ (dst.getPixel (x, y), src.getPixel (2 * x, 2 * y));
}

TEST (PixelOpResample, ResizeTypeFiftyGivesZeroedPixels)
{
    SxImageRgbaBytes image (8, 8);
    randomise (image, 4);
    // The image takes the new size but nothing is drawn into it. Random bytes beforehand would
    // show if old pixels were carried over.
    resize (&image, 3, 5, resampleNone);
    ASSERT_EQ (image.width, 3);
    ASSERT_EQ (image.height, 5);
    for (size_t i = 0; i < image.byteCount(); ++i)
        ASSERT_EQ (image.data[i], 0);
}

TEST (PixelOpResample, DegenerateRectanglesLeaveTheDestination)
{
    SxImageRgbaBytes src (10, 10);
    randomise (src, 5);
    struct Case { InclusiveRect srcRect, dstRect; int type; };
    const Case cases[] = {
        { { 0, 0, 9, 9 }, { 5, 5, 2, 2 }, 1 },                 // inverted destination
        { { 0, 0, 9, 9 }, { 3, 3, 2.5f, 2.5f }, 3 },           // zero-width destination
        { { 0, 0, 9, 9 }, InclusiveRect::unset(), 0 },
        { { 0, 0, 9, 9 }, { 20, 20, 40, 40 }, 3 },             // beside the buffer
        { { 0, 20, 9, 29 }, { 0, 0, 4, 4 }, 3 },               // source rows below the buffer
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes dst (6, 6);
        // A non-zero fill also exposes a write of transparent black, which a cleared buffer would
        // hide.
        fillAll (&dst, 0x12345678u);
        resampleRect (&dst, &src, c.srcRect, c.dstRect, c.type);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ (dst.getPixel (x, y), 0x12345678u) << c.dstRect.left << " " << c.srcRect.left;
    }

    // An empty source with usable rectangles is different: the destination is still written, with
    // zeros.
    SxImageRgbaBytes empty;
    SxImageRgbaBytes dst (4, 4);
    fillAll (&dst, 0x12345678u);
    resampleRect (&dst, &empty, { 0, 0, 9, 9 }, { 0, 0, 3, 3 }, resampleBilinear);   // reads transparent black
    EXPECT_EQ (dst.getPixel (2, 2), 0u);
}

TEST (PixelOpResample, AreaAverageOverNoPixelsLeavesThePixel)
{
    // Growing from a source rectangle that starts at -1: destination column 1
    // maps to source columns from int(-0.6) = 0 while below -0.2, which is
    // none, so it keeps its old value; columns whose span holds only pixels
    // before the buffer average transparent black.
    SxImageRgbaBytes src (2, 2);
    randomise (src, 6);
    SxImageRgbaBytes dst (5, 5);
    fillAll (&dst, 0x12345678u);
    resampleRect (&dst, &src, { -1, -1, 0, 0 }, { 0, 0, 4, 4 }, resampleAreaAverage);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (dst.getPixel (1, i), 0x12345678u) << i;
        EXPECT_EQ (dst.getPixel (i, 1), 0x12345678u) << i;
    }
    // The step is 2 / 5 = 0.4, so column 0 spans -1 to -0.6 and holds just source column -1.
    EXPECT_EQ (dst.getPixel (0, 0), 0u);
    // Column 2 spans -0.2 to 0.2; int (-0.2) is 0, so source column 0 is the one pixel averaged.
    EXPECT_EQ (dst.getPixel (2, 2), src.getPixel (0, 0));
}

TEST (PixelOpResample, ResizeToFillCoversAndCentres)
{
    // A 4 by 2 image filling a 2 by 2 target: covered at 4 by 2 and
    // centred, so columns 1 and 2 of the source remain.
    SxImageRgbaBytes image (4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel (argb (255, 10 * x, 10 * y, 0), x, y);
    SxImageRgbaBytes copy (image);
    // The inclusive target { 0, 0, 1, 1 } is 2 by 2. The height fits at scale 1, which leaves 4 -
    // 2 = 2 spare columns, one cut from each side.
    resizeToFill (&image, { 0, 0, 1, 1 }, resampleBilinear);
    ASSERT_EQ (image.width, 2);
    ASSERT_EQ (image.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ (image.getPixel (x, y), copy.getPixel (x + 1, y)) << x << ", " << y;

    // Tall target from a square: width 3 covers at 6 by 6, rows 0..5 sample
    // the 3 by 3 source at half steps.
    SxImageRgbaBytes square (3, 3);
    fillAll (&square, argb (255, 7, 7, 7));
    // Row 5 samples at 2.5, past the last source row. The flat colour would fade there if
    // positions outside read as zero instead of being clamped.
    resizeToFill (&square, { 0, 0, 2, 5 }, resampleAutomatic);
    ASSERT_EQ (square.width, 3);
    ASSERT_EQ (square.height, 6);
    EXPECT_EQ (square.getPixel (0, 0), argb (255, 7, 7, 7));
    EXPECT_EQ (square.getPixel (2, 5), argb (255, 7, 7, 7));

    SxImageRgbaBytes empty;
    // An empty image still comes out at the full target size, filled with zeros.
    resizeToFill (&empty, { 0, 0, 3, 3 }, resampleBilinear);
    EXPECT_EQ (empty.width, 4);
    EXPECT_EQ (empty.getPixel (3, 3), 0u);
}
