/*
 * Computes the expected result of each pixel operation with scalar arithmetic, changing the
 * destination in place. channel() and word() take a pixel apart and rebuild it, clamped() or
 * visited() turns a rectangle into the pixels to loop over, and div255r() scales the weight of
 * whatever lies underneath. The exact sequence of truncations and of float or double steps is part
 * of the result, because the tests compare whole pixel words.
 */
#pragma once

// A plain, slow transcription of the pixel operations' arithmetic, pixel by
// pixel through getPixel/setPixel, that the tests hold the optimised
// operations against. Nothing here is used by the program.

#include "imaging/InclusiveRect.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pixelref
{
inline int channel (uint32_t word, int index) { return (int) ((word >> (8 * index)) & 0xffu); }   // 0 A, 1 R, 2 G, 3 B

inline uint32_t word (int a, int r, int g, int b)
{
    return (uint32_t) a | (uint32_t) r << 8 | (uint32_t) g << 16 | (uint32_t) b << 24;
}

// Divides by 255 with rounding, in integers, for products of two bytes (0 to 65025). For 24448 it
// is (24448 + 96 + 128) >> 8 = 96, where 24448 / 255 = 95.87.
inline int div255r (int v) { return (v + ((v + 128) >> 8) + 128) >> 8; }

/** Inclusive whole-pixel bounds of rect clamped to a width by height buffer. */
struct Bounds
{
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

inline Bounds clamped (const InclusiveRect& r, int w, int h)
{
    // The argument order matters for NaN: std::max and std::min return their first argument when
    // the comparison is false, so a NaN side stays NaN, fails the test below and gives empty
    // bounds. Clamping before the cast keeps huge sides within int range. An empty buffer puts the
    // far side at -1 or less, which is empty too.
    const float l = std::max (r.left, 0.0f), t = std::max (r.top, 0.0f);
    const float rr = std::min (r.right, float (w - 1)), b = std::min (r.bottom, float (h - 1));
    if (! (l <= rr && t <= b))
        return {};
    return { int (l), int (t), int (rr), int (b) };
}

inline Bounds visited (const SxImageRgbaBytes& dst, const std::optional<InclusiveRect>& rect)
{
    // Limits come from the destination alone, even if a source or mask ends earlier. A missing
    // rectangle means everything, an unset one nothing.
    return clamped (rect ? *rect : InclusiveRect::wholeImage (dst.width, dst.height), dst.width, dst.height);
}

inline int maskAt (const SxImageAlphaByte& mask, int x, int y)
{
    return x < mask.width && y < mask.height && x >= 0 && y >= 0 ? mask.getLine (y)[x] : 0;
}

inline void fillAll (SxImageRgbaBytes& b, uint32_t w)
{
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.setPixel (w, x, y);
}

inline void invertColours (SxImageRgbaBytes& b)
{
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
        {
            const uint32_t p = b.getPixel (x, y);
            b.setPixel (word (channel (p, 0), 255 - channel (p, 1), 255 - channel (p, 2), 255 - channel (p, 3)), x, y);
        }
}

inline void fillRect (SxImageRgbaBytes& b, const InclusiveRect& rect, uint32_t w)
{
    const Bounds v = clamped (rect, b.width, b.height);
    for (int y = v.y0; y <= v.y1; ++y)
        for (int x = v.x0; x <= v.x1; ++x)
            b.setPixel (w, x, y);
}

inline void copyRect (SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const InclusiveRect& r, int dstX, int dstY)
{
    const int sx = int (r.left), sy = int (r.top);
    // The size is cut from the difference of the sides, unlike in clamped(): 0.5 to 2.0 is 2
    // pixels here, but x 0 to 2, three pixels, there.
    const int w = int (r.right - r.left + 1), h = int (r.bottom - r.top + 1);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
        {
            const int x = sx + u, y = sy + v, dx = dstX + u, dy = dstY + v;
            // Both ends are tested for each pixel, so clipping never shifts what remains. Pixels
            // are written as they are read, so dst and src must not be the same buffer if the
            // areas overlap.
            if (x >= 0 && y >= 0 && x < src.width && y < src.height && dx >= 0 && dy >= 0 && dx < dst.width && dy < dst.height)
                dst.setPixel (src.getPixel (x, y), dx, dy);
        }
}

inline uint32_t sampleBilinear (const SxImageRgbaBytes& b, float x, float y)
{
    x = std::max (0.0f, std::min (x, float (b.width - 1)));
    y = std::max (0.0f, std::min (y, float (b.height - 1)));
    // On the last column or row the neighbour is the pixel itself, so nothing past the edge is
    // read. The caller must rule out an empty buffer.
    const int x0 = int (x), x1 = x0 < b.width - 1 ? x0 + 1 : x0;
    const int y0 = int (y), y1 = y0 < b.height - 1 ? y0 + 1 : y0;
    const float fx = x - x0, fy = y - y0;
    int out[4];
    for (int c = 0; c < 4; ++c)
    {
        // Each row's blend is cut to an integer before the rows are mixed, and that shows: with
        // 10, 11 above and 11, 12 below, the centre gives 10 and 11, then 10, where a single blend
        // would give 11.
        const int top = std::min (int (channel (b.getPixel (x1, y0), c) * fx + channel (b.getPixel (x0, y0), c) * (1 - fx)), 255);
        const int bottom = std::min (int (channel (b.getPixel (x1, y1), c) * fx + channel (b.getPixel (x0, y1), c) * (1 - fx)), 255);
        out[c] = std::clamp (int (fy * bottom + (1 - fy) * top), 0, 255);
    }
    return word (out[0], out[1], out[2], out[3]);
}

inline void resampleRect (SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const InclusiveRect& s, const InclusiveRect& d, int type)
{
    if (int (s.right - s.left) == int (d.right - d.left) && int (s.bottom - s.top) == int (d.bottom - d.top))
    {
        copyRect (dst, src, s, int (d.left), int (d.top));
        return;
    }
    const int dstW = int (d.right - d.left + 1), dstH = int (d.bottom - d.top + 1);
    if (dstW <= 0 || dstH <= 0)
        return;
    // Ratios use whole pixel counts: 5 pixels into 2 gives 2.5, so the first two destination
    // columns map to source 0 and 2.5.
    const float rx = float (int (s.right - s.left + 1)) / float (dstW);
    const float ry = float (int (s.bottom - s.top + 1)) / float (dstH);
    auto sx = [&] (int j) { return (j - d.left) * rx + s.left; };
    auto sy = [&] (int i) { return (i - d.top) * ry + s.top; };
    // Decided by width alone: averaging when it shrinks, bilinear otherwise, even if the height
    // goes the other way.
    if (type == 4)
        type = dstW < int (s.right - s.left + 1) ? 3 : 1;

    const Bounds v = clamped (d, dst.width, dst.height);
    for (int i = v.y0; i <= v.y1; ++i)
        for (int j = v.x0; j <= v.x1; ++j)
        {
            if (type == 0)
                dst.setPixel (src.getPixel (int (sx (j)), int (sy (i))), j, i);
            else if (type == 3)
            {
                // The box ends where the next destination row begins, or one row on if the mapping
                // does not advance. Pixels it touches count in full: at ratio 2.5, columns 0, 1
                // and 2 are averaged for the first destination column and 2, 3 and 4 for the
                // second.
                float rowEnd = sy (i + 1) > sy (i) ? sy (i + 1) : sy (i) + 1;
                rowEnd = std::min (rowEnd, float (src.height));
                float colEnd = sx (j + 1) > sx (j) ? sx (j + 1) : sx (j) + 1;
                colEnd = std::min (colEnd, float (src.width));
                if (int (sy (i)) >= src.height)
                    continue;
                long long sum[4] = {}, count = 0;
                for (int r = int (sy (i)); r < rowEnd; ++r)
                    for (int c = int (sx (j)); c < colEnd; ++c)
                    {
                        for (int ch = 0; ch < 4; ++ch)
                            sum[ch] += channel (src.getPixel (c, r), ch);
                        ++count;
                    }
                if (count == 0)
                    continue;
                int out[4];
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] = int (sum[ch] * (1.0f / count));
                dst.setPixel (word (out[0], out[1], out[2], out[3]), j, i);
            }
            else
                dst.setPixel (src.isEmpty() ? 0u : sampleBilinear (src, sx (j), sy (i)), j, i);
        }
}

inline void compositeOver (SxImageRgbaBytes& dst, const SxImageRgbaBytes& layer, std::optional<InclusiveRect> rect)
{
    const Bounds v = visited (dst, rect);
    for (int y = v.y0; y <= v.y1; ++y)
        for (int x = v.x0; x <= v.x1; ++x)
        {
            const uint32_t b = dst.getPixel (x, y), s = layer.getPixel (x, y);
            const int as = channel (s, 0);
            // Besides leaving the backdrop alone, this keeps alpha above 0, so the reciprocal
            // below is finite.
            if (as == 0)
                continue;
            if (as == 255)
            {
                dst.setPixel (s | 0xffu, x, y);
                continue;
            }
            // k is the part of the backdrop's alpha that the layer lets through. The colour
            // weights as and k add up to alpha, so the result is an average of the two colours and
            // fits a byte.
            const int k = div255r (channel (b, 0) * (255 - as));
            const int alpha = as + k;
            int out[4] = { alpha };
            for (int c = 1; c < 4; ++c)
                out[c] = int ((channel (s, c) * as + channel (b, c) * k) * (1.0f / alpha));
            dst.setPixel (word (out[0], out[1], out[2], out[3]), x, y);
        }
}

inline void compositeThroughMask (SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const SxImageAlphaByte& mask,
                                  std::optional<InclusiveRect> rect)
{
    const Bounds v = visited (dst, rect);
    for (int y = v.y0; y <= v.y1; ++y)
        for (int x = v.x0; x <= v.x1; ++x)
        {
            const uint32_t s = src.getPixel (x, y), d = dst.getPixel (x, y);
            const int f = maskAt (mask, x, y) * channel (s, 0);
            if (f <= 254)
                continue;
            const int a = f / 255;
            // The alpha keeps its fraction as a weight and is cut just for storing, and colours
            // are rounded by adding 0.5, whereas compositeOver truncates. Since a is at least 1
            // here, xx is too.
            const double xx = (255 - channel (d, 0)) * a / 255.0 + channel (d, 0);
            int out[4] = { int (xx) };
            for (int c = 1; c < 4; ++c)
                out[c] = int ((1 / xx) * (channel (s, c) * a + channel (d, c) * (xx - a)) + 0.5);
            dst.setPixel (word (out[0], out[1], out[2], out[3]), x, y);
        }
}

inline void paintColourThroughMask (SxImageRgbaBytes& dst, uint32_t colour, const SxImageAlphaByte& mask,
                                    std::optional<InclusiveRect> rect)
{
    const Bounds v = visited (dst, rect);
    for (int y = v.y0; y <= v.y1; ++y)
        for (int x = v.x0; x <= v.x1; ++x)
        {
            // Divides before multiplying, in float, and the order can decide the truncation. 255
            // is reached only by an opaque colour under a full mask.
            const int g = int ((channel (colour, 0) / 255.0f) * maskAt (mask, x, y));
            if (g == 0)
                continue;
            if (g == 255)
            {
                dst.setPixel (colour | 0xffu, x, y);
                continue;
            }
            const uint32_t d = dst.getPixel (x, y);
            const int k = div255r (channel (d, 0) * (255 - g));
            const int alpha = g + k;
            int out[4] = { alpha };
            for (int c = 1; c < 4; ++c)
                out[c] = int ((channel (colour, c) * g + channel (d, c) * k) * (1.0f / alpha));
            dst.setPixel (word (out[0], out[1], out[2], out[3]), x, y);
        }
}

inline void flattenOntoColour (SxImageRgbaBytes& b, uint32_t colour)
{
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
        {
            const uint32_t p = b.getPixel (x, y);
            const int m = channel (p, 0);
            if (m == 0)
                b.setPixel (colour, x, y);
            if (m == 0 || m == 255)
                continue;
            // The pixel is the upper layer and the colour the backdrop, so k comes from the
            // colour's alpha and a translucent colour leaves the result translucent.
            const int k = div255r (channel (colour, 0) * (255 - m));
            int out[4] = { m + k };
            for (int c = 1; c < 4; ++c)
                out[c] = int ((channel (p, c) * m + channel (colour, c) * k) * (1.0f / (m + k)));
            b.setPixel (word (out[0], out[1], out[2], out[3]), x, y);
        }
}

inline void multiplyAlpha (SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, std::optional<InclusiveRect> rect)
{
    const Bounds v = visited (dst, rect);
    for (int y = v.y0; y <= v.y1; ++y)
        for (int x = v.x0; x <= v.x1; ++x)
        {
            const uint32_t d = dst.getPixel (x, y);
            // The factor is at most 1, so alpha cannot grow; a source alpha of 0 clears it while
            // the colours are kept.
            const int alpha = int (channel (d, 0) * (channel (src.getPixel (x, y), 0) / 255.0f));
            dst.setPixel ((d & 0xffffff00u) | (uint32_t) alpha, x, y);
        }
}
} // namespace pixelref
