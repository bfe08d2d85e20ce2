// The optimised pixel operations (SIMD, row bands on several threads) must
// write exactly the bytes of the plain reference on random images and
// rectangles, including rectangles hanging off the buffers.

#include "PixelOpReference.h"

#include "imaging/PixelOperations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace
{
// Each test draws random inputs, runs an operation and its pixelref counterpart on them, mostly
// through compare(), and expects equal pixels. Equality is exact, so a change to rounding or to
// the order of float arithmetic on one side has to be made on the other too.
class PixelOpMatchesReference : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so every test starts from this seed and replays
    // the same inputs whether run alone or with the rest. An added or removed draw shifts all
    // later ones in that test. Another standard library may map the same seed to other inputs.
    std::mt19937 random { 20240611u };

    int between (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }

    /** Alphas lean toward 0 and 255 so that every special case is crossed. */
    uint8_t randomAlpha()
    {
        switch (between (0, 3))
        {
            case 0: return 0;
            case 1: return 255;
            default: return (uint8_t) between (0, 255);
        }
    }

    std::unique_ptr<SxImageRgbaBytes> randomImage (int w, int h)
    {
        auto holder = std::make_unique<SxImageRgbaBytes> (w, h);
        SxImageRgbaBytes& image = *holder;
        // Byte 0 of each group of four is the alpha, the low byte of a little-endian pixel word.
        for (size_t i = 0; i < image.byteCount(); ++i)
            image.data[i] = i % 4 == 0 ? randomAlpha() : (uint8_t) between (0, 255);
        return holder;
    }

    std::unique_ptr<SxImageAlphaByte> randomMask (int w, int h)
    {
        auto mask = std::make_unique<SxImageAlphaByte> (w, h);
        for (size_t i = 0; i < mask->byteCount(); ++i)
            mask->data[i] = randomAlpha();
        return mask;
    }

    float randomSide (int size)
    {
        // For size 40 this gives -20 to 60, so a side can fall before, inside or beyond the
        // buffer. About one in three then moves by up to 0.9 either way, to exercise the
        // truncation of fractions.
        const float whole = (float) between (-size / 2, size + size / 2);
        return between (0, 2) == 0 ? whole + (float) between (-90, 90) / 100.0f : whole;
    }

    /** Mostly ordered, sometimes inverted, often hanging off a w by h buffer. */
    InclusiveRect randomRect (int w, int h)
    {
        InclusiveRect r { randomSide (w), randomSide (h), 0, 0 };
        // Sides are inclusive, so adding -2 or -1 gives a width of -1 or 0, and adding 0 gives one
        // pixel. The right side carries the left side's fraction along.
        r.right = r.left + (float) between (-2, w + w / 2);
        r.bottom = r.top + (float) between (-2, h + h / 2);
        return r;
    }

    std::optional<InclusiveRect> randomOptionalRect (int w, int h)
    {
        // No rectangle means the whole destination, which is not the same as an empty one.
        if (between (0, 3) == 0)
            return std::nullopt;
        return randomRect (w, h);
    }

    static void expectSameBytes (const SxImageRgbaBytes& fast, const SxImageRgbaBytes& reference, const std::string& what)
    {
        // Sizes come first because the loops below take their limits from fast alone. An ASSERT
        // returns from this function only, so the calling test goes on with its next comparison.
        ASSERT_EQ (fast.width, reference.width) << what;
        ASSERT_EQ (fast.height, reference.height) << what;
        for (int y = 0; y < fast.height; ++y)
            for (int x = 0; x < fast.width; ++x)
                ASSERT_EQ (fast.getPixel (x, y), reference.getPixel (x, y)) << what << " at " << x << ", " << y;
    }

    /** Runs both forms on copies of the same destination and compares. */
    void compare (const SxImageRgbaBytes& start, const std::function<void (SxImageRgbaBytes&)>& fast,
                  const std::function<void (SxImageRgbaBytes&)>& reference, const std::string& what)
    {
        // Both start with the same random pixels, so a stray write outside the intended area shows
        // up as a difference as well.
        SxImageRgbaBytes a (start), b (start);
        fast (a);
        reference (b);
        expectSameBytes (a, b, what);
    }

    /** A few sizes, the last large enough to be split across threads. */
    std::vector<std::pair<int, int>> sizes()
    {
        std::vector<std::pair<int, int>> list;
        for (int i = 0; i < 6; ++i)
            list.emplace_back (between (1, 40), between (1, 30));
        // 1203 leaves a remainder of 3 when divided by 4, so each row ends in pixels that do not
        // fill a group of four.
        list.emplace_back (1203, 901);
        return list;
    }
};
} // namespace

TEST_F (PixelOpMatchesReference, FillsAndInvert)
{
    for (auto [w, h] : sizes())
    {
        const auto startPixels = randomImage (w, h);
        const SxImageRgbaBytes& start = *startPixels;
        const uint32_t word = (uint32_t) random();
        compare (start, [&] (auto& d) { fillAll (&d, word); }, [&] (auto& d) { pixelref::fillAll (d, word); }, "fillAll");
        compare (start, [&] (auto& d) { clearAll (&d); }, [&] (auto& d) { pixelref::fillAll (d, 0); }, "clearAll");
        compare (start, [&] (auto& d) { invertColours (&d); }, [&] (auto& d) { pixelref::invertColours (d); }, "invertColours");
        for (int i = 0; i < 4; ++i)
        {
            const InclusiveRect r = randomRect (w, h);
            compare (start, [&] (auto& d) { fillRect (&d, r, word); }, [&] (auto& d) { pixelref::fillRect (d, r, word); }, "fillRect");
        }
    }
}

TEST_F (PixelOpMatchesReference, Copies)
{
    for (auto [w, h] : sizes())
    {
        const auto startPixels = randomImage (w, h);
        const SxImageRgbaBytes& start = *startPixels;
        // From just over half to twice the destination's size, so the limit met first can be the
        // source's or the destination's.
        const auto srcPixels = randomImage (between (w / 2 + 1, w * 2), between (h / 2 + 1, h * 2));
        const SxImageRgbaBytes& src = *srcPixels;
        for (int i = 0; i < 6; ++i)
        {
            // The first round copies the whole source to the origin. The others let the source
            // rectangle and the landing point hang off, and dx = w puts everything past the right
            // edge.
            const InclusiveRect r = i == 0 ? InclusiveRect::wholeImage (src.width, src.height) : randomRect (src.width, src.height);
            const int dx = i == 0 ? 0 : between (-w / 2, w), dy = i == 0 ? 0 : between (-h / 2, h);
            compare (start, [&] (auto& d) { copyRect (&d, &src, r, dx, dy); },
                     [&] (auto& d) { pixelref::copyRect (d, src, r, dx, dy); }, "copyRect");
            compare (start, [&] (auto& d) { copySubRect (&d, &src, r, dx, dy); },
                     [&] (auto& d) { pixelref::copyRect (d, src, r, dx, dy); }, "copySubRect");
        }
        compare (start, [&] (auto& d) { copyRect (&d, &start, InclusiveRect::wholeImage (w, h), 0, 0); },
                 [&] (auto& d) { pixelref::copyRect (d, start, InclusiveRect::wholeImage (w, h), 0, 0); }, "same-size copy");
    }
}

TEST_F (PixelOpMatchesReference, SampleBilinear)
{
    const auto imagePixels = randomImage (17, 11);
    const SxImageRgbaBytes& image = *imagePixels;
    for (int i = 0; i < 5000; ++i)
    {
        // x runs from -3 to 20 on a width of 17 and y from -3 to 14 on a height of 11, so clamping
        // is reached on all four sides.
        const float x = (float) between (-300, 2000) / 100.0f, y = (float) between (-300, 1400) / 100.0f;
        ASSERT_EQ (sampleBilinear (&image, x, y), pixelref::sampleBilinear (image, x, y)) << x << ", " << y;
    }
}

TEST_F (PixelOpMatchesReference, ResampleRect)
{
    for (int trial = 0; trial < 60; ++trial)
    {
        const int sw = between (1, 60), sh = between (1, 50), dw = between (1, 60), dh = between (1, 50);
        const auto srcPixels = randomImage (sw, sh);
        const SxImageRgbaBytes& src = *srcPixels;
        const auto startPixels = randomImage (dw, dh);
        const SxImageRgbaBytes& start = *startPixels;
        const InclusiveRect s = trial % 3 == 0 ? InclusiveRect::wholeImage (sw, sh) : randomRect (sw, sh);
        const InclusiveRect d = trial % 3 == 0 ? InclusiveRect::wholeImage (dw, dh) : randomRect (dw, dh);
        // Type 4 picks 3 or 1 by whether the width shrinks. Random rectangles may lie partly or
        // wholly outside the source, and averaged pixels that get no sample must keep their value
        // from start.
        for (int type : { 0, 1, 3, 4 })
            compare (start, [&] (auto& out) { resampleRect (&out, &src, s, d, type); },
                     [&] (auto& out) { pixelref::resampleRect (out, src, s, d, type); },
                     "resampleRect type " + std::to_string (type) + " trial " + std::to_string (trial));
    }

    // Photo-like fits, large enough to be split across threads.
    const auto photoPixels = randomImage (1600, 1067);
    const SxImageRgbaBytes& photo = *photoPixels;
    // The ratios are about 3.99, 1.07 and 0.8 source pixels per destination pixel: a strong
    // reduction, a slight one and an enlargement.
    for (auto [w, h] : { std::pair { 401, 267 }, { 1501, 1000 }, { 2000, 1300 } })
    {
        const SxImageRgbaBytes start (w, h);
        for (int type : { 0, 1, 3 })
            compare (start, [&] (auto& out) { resampleRect (&out, &photo, InclusiveRect::wholeImage (1600, 1067), InclusiveRect::wholeImage (w, h), type); },
                     [&] (auto& out) { pixelref::resampleRect (out, photo, InclusiveRect::wholeImage (1600, 1067), InclusiveRect::wholeImage (w, h), type); },
                     "photo fit type " + std::to_string (type) + " to width " + std::to_string (w));
    }
}

TEST_F (PixelOpMatchesReference, ResizeAndResizeToFill)
{
    for (int trial = 0; trial < 20; ++trial)
    {
        const auto startPixels = randomImage (between (1, 50), between (1, 50));
        const SxImageRgbaBytes& start = *startPixels;
        const int w = between (1, 70), h = between (1, 70), type = between (0, 4);

        SxImageRgbaBytes fast (start);
        resize (&fast, w, h, type);
        // resize changes the image in place, so its result is compared with a new buffer of the
        // target size into which the untouched start is resampled. If both sizes agree, the
        // reference copies whatever the type.
        SxImageRgbaBytes expected (w, h);
        pixelref::resampleRect (expected, start, InclusiveRect::wholeImage (start.width, start.height), InclusiveRect::wholeImage (w, h), type);
        expectSameBytes (fast, expected, "resize");

        SxImageRgbaBytes filled (start);
        resizeToFill (&filled, { 0, 0, (float) w - 1, (float) h - 1 }, type);
        const double aspect = (double) start.width / start.height;
        // The image is scaled to cover the target in its own proportions, and the excess is split
        // between two opposite sides. For 40 by 20 into 30 by 30, 30 > 30 / 2, so cw = 60 and ch =
        // 30; left is -15 and the right side is -15 + 60 - 1 = 44.
        const double cw = h > w / aspect ? (double) h * start.width / start.height : w;
        const double ch = h > w / aspect ? h : w / aspect;
        const double left = -(cw - w) / 2.0, top = -(ch - h) / 2.0;
        SxImageRgbaBytes expectedFill (w, h);
        pixelref::resampleRect (expectedFill, start, InclusiveRect::wholeImage (start.width, start.height),
                                { (float) left, (float) top, (float) (left + cw - 1.0), (float) (top + ch - 1.0) }, type);
        expectSameBytes (filled, expectedFill, "resizeToFill");
    }
}

TEST_F (PixelOpMatchesReference, Compositing)
{
    for (auto [w, h] : sizes())
    {
        const auto startPixels = randomImage (w, h);
        const SxImageRgbaBytes& start = *startPixels;
        // Second buffers sometimes smaller than the destination.
        const int ow = between (w / 2 + 1, w + 3), oh = between (h / 2 + 1, h + 3);
        const auto otherPixels = randomImage (ow, oh);
        const SxImageRgbaBytes& other = *otherPixels;
        const auto maskPixels = randomMask (between (w / 2 + 1, w + 3), between (h / 2 + 1, h + 3));
        const SxImageAlphaByte& mask = *maskPixels;
        for (int i = 0; i < 3; ++i)
        {
            const auto rect = randomOptionalRect (w, h);
            // The raw draw supplies the colours, and its low byte is replaced so that alphas of 0
            // and 255 turn up often.
            const uint32_t colour = (uint32_t) random() & 0xffffff00u | randomAlpha();
            compare (start, [&] (auto& d) { compositeOver (&d, &other, rect); },
                     [&] (auto& d) { pixelref::compositeOver (d, other, rect); }, "compositeOver");
            compare (start, [&] (auto& d) { compositeThroughMask (&d, &other, &mask, rect); },
                     [&] (auto& d) { pixelref::compositeThroughMask (d, other, mask, rect); }, "compositeThroughMask");
            compare (start, [&] (auto& d) { paintColourThroughMask (&d, colour, &mask, rect); },
                     [&] (auto& d) { pixelref::paintColourThroughMask (d, colour, mask, rect); }, "paintColourThroughMask");
            compare (start, [&] (auto& d) { multiplyAlpha (&d, &other, rect); },
                     [&] (auto& d) { pixelref::multiplyAlpha (d, other, rect); }, "multiplyAlpha");
            compare (start, [&] (auto& d) { flattenOntoColour (&d, colour); },
                     [&] (auto& d) { pixelref::flattenOntoColour (d, colour); }, "flattenOntoColour");
        }
    }
}
