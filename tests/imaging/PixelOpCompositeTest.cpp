/*
 * Checks the compositing operations against pixels worked out in advance, so the expected numbers
 * do not rest on a second implementation. Each table-driven test builds its inputs with filled()
 * and maskOf(), runs one operation in place on the destination and hands that buffer to
 * expectEveryPixel(). Buffers are rebuilt for every case because the destination is overwritten.
 * The last two tests cover rectangles, sources smaller than the destination, and null or empty
 * arguments.
 */
#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Pixels written as (alpha, red, green, blue).
struct Pixel
{
    int a, r, g, b;
    // Alpha sits in the lowest byte. Channels are not masked, so each has to stay within 0 to 255:
    // an alpha of 256 would carry into red.
    uint32_t word() const { return (uint32_t) a | (uint32_t) r << 8 | (uint32_t) g << 16 | (uint32_t) b << 24; }
};

// Comparing these strings is as strict as comparing the words, since every channel appears in
// full, and a failure prints four readable numbers.
std::string describe (uint32_t w)
{
    return "(" + std::to_string (w & 0xff) + ", " + std::to_string ((w >> 8) & 0xff) + ", "
           + std::to_string ((w >> 16) & 0xff) + ", " + std::to_string (w >> 24) + ")";
}

/** A 5 by 1 buffer of one pixel (odd width, so both the four-pixel and the
    single-pixel paths are crossed). */
std::unique_ptr<SxImageRgbaBytes> filled (Pixel p)
{
    auto image = std::make_unique<SxImageRgbaBytes> (5, 1);
    for (int x = 0; x < 5; ++x)
        image->setPixel (p.word(), x, 0);
    return image;
}

void expectEveryPixel (const SxImageRgbaBytes& image, Pixel expected)
{
    // EXPECT carries on after a mismatch, so a failure at x = 4 alone can be told from one across
    // the whole row.
    for (int x = 0; x < image.width; ++x)
        EXPECT_EQ (describe (image.getPixel (x, 0)), describe (expected.word())) << "at x = " << x;
}

std::unique_ptr<SxImageAlphaByte> maskOf (int value)
{
    auto mask = std::make_unique<SxImageAlphaByte> (5, 1);
    std::fill (mask->data, mask->data + 5, (uint8_t) value);
    return mask;
}
} // namespace

// Expected pixels worked out by hand from the formulas (float reciprocals,
// div255r, truncation).
TEST (PixelOpComposite, OverMatchesHandComputedPixels)
{
    struct Case { Pixel dst, layer, expected; };
    // In the first row the backdrop keeps div255r(200 * 155) = 122, so alpha is 100 + 122 = 222
    // and red is (250 * 100 + 10 * 122) / 222 = 118.1, cut to 118.
    const Case cases[] = {
        { { 200, 10, 100, 250 }, { 100, 250, 50, 0 }, { 222, 118, 77, 137 } },
        { { 255, 0, 0, 255 }, { 128, 255, 0, 0 }, { 255, 128, 0, 127 } },
        { { 0, 0, 0, 0 }, { 1, 255, 255, 255 }, { 1, 255, 255, 255 } },
        { { 255, 255, 255, 255 }, { 254, 0, 0, 0 }, { 255, 1, 1, 1 } },
        { { 17, 1, 2, 3 }, { 255, 9, 8, 7 }, { 255, 9, 8, 7 } },   // opaque layer replaces
        { { 17, 1, 2, 3 }, { 0, 9, 8, 7 }, { 17, 1, 2, 3 } },      // clear layer leaves
    };
    for (const auto& c : cases)
    {
        auto dst = filled (c.dst);
        auto layer = filled (c.layer);
        compositeOver (dst.get(), layer.get());
        expectEveryPixel (*dst, c.expected);
    }
}

TEST (PixelOpComposite, ThroughMaskMatchesHandComputedPixels)
{
    struct Case { Pixel dst, src; int mask; Pixel expected; };
    // In the third row 200 * 128 / 255 gives weight 100, and alpha is 100 + 155 * 100 / 255 =
    // 160.78. It is stored as 160, but red is weighted with the fraction kept: (200 * 100 + 10 *
    // 60.78) / 160.78 = 128.17.
    const Case cases[] = {
        { { 255, 0, 0, 0 }, { 255, 200, 100, 50 }, 1, { 255, 1, 0, 0 } },     // smallest passing product, weight 1/255
        { { 255, 0, 0, 255 }, { 254, 255, 0, 0 }, 1, { 255, 0, 0, 255 } },    // product 254 does nothing
        { { 100, 10, 20, 30 }, { 128, 200, 100, 50 }, 200, { 160, 128, 70, 42 } },
        { { 0, 0, 0, 255 }, { 255, 255, 0, 0 }, 255, { 255, 255, 0, 0 } },
        { { 9, 8, 7, 6 }, { 255, 255, 255, 255 }, 0, { 9, 8, 7, 6 } },
    };
    for (const auto& c : cases)
    {
        auto dst = filled (c.dst);
        auto src = filled (c.src);
        auto mask = maskOf (c.mask);
        compositeThroughMask (dst.get(), src.get(), mask.get());
        expectEveryPixel (*dst, c.expected);
    }
}

TEST (PixelOpComposite, PaintColourThroughMaskMatchesHandComputedPixels)
{
    struct Case { Pixel dst, colour; int mask; Pixel expected; };
    const Case cases[] = {
        { { 255, 0, 0, 255 }, { 128, 255, 0, 0 }, 255, { 255, 128, 0, 127 } },
        { { 200, 100, 100, 100 }, { 255, 0, 255, 0 }, 100, { 222, 54, 169, 54 } },
        { { 0, 1, 2, 3 }, { 255, 10, 20, 30 }, 255, { 255, 10, 20, 30 } },   // full opacity takes the colour
        { { 0, 1, 2, 3 }, { 1, 10, 20, 30 }, 254, { 0, 1, 2, 3 } },          // int(1/255 * 254) = 0 leaves
    };
    for (const auto& c : cases)
    {
        auto dst = filled (c.dst);
        auto mask = maskOf (c.mask);
        paintColourThroughMask (dst.get(), c.colour.word(), mask.get());
        expectEveryPixel (*dst, c.expected);
    }
}

TEST (PixelOpComposite, FlattenOntoColourMatchesHandComputedPixels)
{
    struct Case { Pixel pixel, colour, expected; };
    // Here the colour lies underneath. In the second row it keeps div255r(128 * 191) = 96, alpha
    // is 64 + 96 = 160, red is 255 * 64 / 160 = 102 and blue is 255 * 96 / 160 = 153.
    const Case cases[] = {
        { { 128, 0, 0, 0 }, { 255, 255, 255, 255 }, { 255, 127, 127, 127 } },
        { { 64, 255, 0, 0 }, { 128, 0, 0, 255 }, { 160, 102, 0, 153 } },
        { { 0, 5, 5, 5 }, { 255, 255, 255, 255 }, { 255, 255, 255, 255 } },   // clear: the colour word
        { { 255, 5, 6, 7 }, { 255, 255, 255, 255 }, { 255, 5, 6, 7 } },       // opaque: unchanged
    };
    for (const auto& c : cases)
    {
        auto image = filled (c.pixel);
        flattenOntoColour (image.get(), c.colour.word());
        expectEveryPixel (*image, c.expected);
    }
}

TEST (PixelOpComposite, MultiplyAlphaMatchesHandComputedPixels)
{
    struct Case { Pixel dst, src, expected; };
    const Case cases[] = {
        { { 200, 1, 2, 3 }, { 128, 0, 0, 0 }, { 100, 1, 2, 3 } },
        { { 255, 1, 2, 3 }, { 255, 9, 9, 9 }, { 255, 1, 2, 3 } },
        { { 77, 1, 2, 3 }, { 3, 0, 0, 0 }, { 0, 1, 2, 3 } },
    };
    for (const auto& c : cases)
    {
        auto dst = filled (c.dst);
        auto src = filled (c.src);
        multiplyAlpha (dst.get(), src.get());
        expectEveryPixel (*dst, c.expected);
    }
}

TEST (PixelOpComposite, RectLimitsThePixelsVisitedAndSmallerSourcesReadTransparent)
{
    SxImageRgbaBytes dst (6, 3);
    const Pixel grey { 255, 50, 50, 50 };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            dst.setPixel (grey.word(), x, y);
    SxImageRgbaBytes layer (4, 2);
    const Pixel red { 255, 255, 0, 0 };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            layer.setPixel (red.word(), x, y);

    // The rectangle clamps to x 1..5 and y 0..2, but the layer ends at x 3 and y 1, so red lands
    // on x 1..3 of the first two rows and nothing changes beyond.
    compositeOver (&dst, &layer, InclusiveRect { 1.0f, 0.0f, 10.0f, 10.0f });
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ (dst.getPixel (x, y), (x >= 1 && x < 4 && y < 2 ? red : grey).word()) << x << ", " << y;

    // multiplyAlpha by a smaller source: alpha 0 where it reads nothing.
    multiplyAlpha (&dst, &layer);
    EXPECT_EQ (dst.getPixel (5, 0) & 0xffu, 0u);
    EXPECT_EQ (dst.getPixel (0, 2) & 0xffu, 0u);
    EXPECT_EQ (dst.getPixel (0, 0) & 0xffu, 255u);
}

TEST (PixelOpComposite, NullAndEmptyBuffersAreIgnored)
{
    auto dst = filled ({ 255, 1, 2, 3 });
    SxImageRgbaBytes empty;
    auto mask = maskOf (255);
    compositeOver (dst.get(), &empty);
    compositeOver (nullptr, dst.get());
    compositeThroughMask (dst.get(), &empty, mask.get());
    compositeThroughMask (dst.get(), dst.get(), nullptr);
    paintColourThroughMask (dst.get(), 0xffffffffu, nullptr);
    flattenOntoColour (&empty, 0xffffffffu);
    // A null source is not treated as a transparent one: alpha stays 255 here, whereas a source
    // that is merely too small clears it.
    multiplyAlpha (dst.get(), nullptr);
    // The unset rectangle is inverted, so it visits no pixel, unlike leaving the rectangle out.
    compositeOver (dst.get(), dst.get(), InclusiveRect::unset());
    expectEveryPixel (*dst, { 255, 1, 2, 3 });
}
