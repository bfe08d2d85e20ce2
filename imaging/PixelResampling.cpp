/*
 * Computes destination pixels by mapping their indices back to source positions and taking the
 * nearest pixel, a bilinear blend or an area average. resampleRect is the dispatcher: rectangles
 * of equal truncated size go to copyRect, other sizes get one AxisMapping per axis and one of
 * three kernels. The kernels build their column table once, before the bands start, and the bands
 * share it read-only while working out row positions themselves. Source and destination storage
 * must differ inside a kernel, so resampleRect clones the source when they match. sampleBilinear
 * reuses the same tap and blend for a single point, and resampledAlphaBilinear sends a mask
 * through resize as a grey image.
 */
#include "imaging/PixelOperations.h"

#include "imaging/PixelSpan.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    /** The two neighbours and weights of a bilinear sample along one axis,
        with the position already clamped into the buffer. */
    struct BilinearTap
    {
        int first = 0;
        int second = 0;
        float weight = 0.0f;        // of second: the position's fraction
        float otherWeight = 1.0f;   // of first: 1 - fraction

        // Needs size of at least 1, which the callers ensure by handling empty buffers first. With
        // size 4, position 2.25 gives neighbours 2 and 3 with weight 0.25; position 7 is clamped
        // to 3, where both neighbours are 3.
        static BilinearTap along (float position, int size)
        {
            const float last = float (size - 1);
            // Written as a negation so that NaN, which fails every comparison, also becomes 0
            // instead of reaching the int conversion.
            if (! (position >= 0.0f))
                position = 0.0f;
            if (position > last)
                position = last;
            BilinearTap tap;
            // The position is non-negative here, so the cast rounds down and the weight lies in
            // [0, 1).
            tap.first = int (position);
            // At the last index the second neighbour repeats the first, so no pixel beyond the
            // buffer is read.
            tap.second = tap.first < size - 1 ? tap.first + 1 : tap.first;
            tap.weight = position - float (tap.first);
            tap.otherWeight = 1.0f - tap.weight;
            return tap;
        }
    };

    /** Source position of destination index i along one axis:
        (i - dstStart) * scale + srcStart, all in float. */
    struct AxisMapping
    {
        // Start of the unclipped destination rectangle; using the clipped start would shift the
        // picture whenever part of it is cut off.
        float dstStart;
        float srcStart;
        // Source pixels per destination pixel: above 1 shrinks, below 1 enlarges.
        float scale;

        // With dstStart 10, srcStart 0 and scale 2, index 13 maps to 6. No half-pixel centre
        // offset is added.
        float at (int i) const { return (float (i) - dstStart) * scale + srcStart; }
    };

    /** Whole source indices [first, end) that an area average covers for
        destination index i, with count including indices before the buffer
        (they add transparent black). */
    struct AreaRange
    {
        int first = 0;     // first index inside the buffer
        int end = 0;       // one past the last index
        int start = 0;     // first index, possibly negative
        int count() const { return std::max (end - start, 0); }

        // Covers the stretch from this index's position to the next one's, widened to whole pixels
        // without fractional weights. At scale 2.5 from 0, index 0 covers [0, 3) and index 1
        // covers [2, 5), so pixel 2 counts fully in both.
        static AreaRange forIndex (const AxisMapping& axis, int i, int size)
        {
            const float from = axis.at (i);
            float to = axis.at (i + 1);
            // A zero or negative scale, or NaN, gives no forward stretch; one source pixel's
            // length is used instead.
            if (! (to > from))
                to = from + 1.0f;
            // The far end is cut at the buffer but the near end is not, so just the indices before
            // 0 enter the count as missing pixels.
            if (to > float (size))
                to = float (size);
            AreaRange range;
            range.start = PixelSpan::truncate (from);
            // Index k is inside while float(k) < to, that is while k < ceil(to).
            range.end = std::max (PixelSpan::truncate (std::ceil (to)), range.start);
            // Start -2 and end 3 give first 0 but count 5: three pixels of 100 then average to 60.
            // When the range ends before 0, first equals end and the loops read nothing.
            range.first = std::min (std::max (range.start, 0), range.end);
            return range;
        }
    };

#if defined(__SSE2__)
    // Spreads the four bytes into four 32-bit lanes in memory order, alpha first. memcpy lets p
    // have any alignment.
    inline __m128i widenPixel (const uint8_t* p)
    {
        int32_t word;
        std::memcpy (&word, p, 4);
        const __m128i zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16 (_mm_unpacklo_epi8 (_mm_cvtsi32_si128 (word), zero), zero);
    }

    inline __m128 pixelAsFloats (const uint8_t* p)
    {
        return _mm_cvtepi32_ps (widenPixel (p));
    }

    // Inverse of widenPixel: two saturating packs bring the lanes back to bytes in the same order.
    inline uint32_t narrowPixel (__m128i channels)
    {
        const __m128i words = _mm_packs_epi32 (channels, channels);
        return (uint32_t) _mm_cvtsi128_si32 (_mm_packus_epi16 (words, words));
    }
#endif

    /** Per channel: top = int(P10 * fx + P00 * (1 - fx)) and bottom likewise,
        each capped at 255; result int(fy * bottom + (1 - fy) * top) in [0, 255]. */
    inline uint32_t blendBilinear (const uint8_t* row0, const uint8_t* row1, const BilinearTap& x, const BilinearTap& y)
    {
        // Byte offsets of the left and right neighbours; row0 and row1 are the rows of y.first and
        // y.second.
        const size_t x0 = (size_t) x.first * 4, x1 = (size_t) x.second * 4;
#if defined(__SSE2__)
        const __m128 fx = _mm_set1_ps (x.weight), gx = _mm_set1_ps (x.otherWeight);
        const __m128 cap = _mm_set1_ps (255.0f);
        // For non-negative values min-then-truncate equals truncate-then-min.
        const __m128 top = _mm_cvtepi32_ps (_mm_cvttps_epi32 (_mm_min_ps (
            _mm_add_ps (_mm_mul_ps (pixelAsFloats (row0 + x1), fx), _mm_mul_ps (pixelAsFloats (row0 + x0), gx)), cap)));
        const __m128 bottom = _mm_cvtepi32_ps (_mm_cvttps_epi32 (_mm_min_ps (
            _mm_add_ps (_mm_mul_ps (pixelAsFloats (row1 + x1), fx), _mm_mul_ps (pixelAsFloats (row1 + x0), gx)), cap)));
        // Top and bottom have already been truncated to integers, and that changes results: 150.5
        // and 151.5 become 150 and 151, and an even mix gives 150, not 151. Merging the two steps
        // into one formula would alter pixels.
        const __m128 mixed = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (y.weight), bottom),
                                         _mm_mul_ps (_mm_set1_ps (y.otherWeight), top));
        return narrowPixel (_mm_cvttps_epi32 (_mm_max_ps (_mm_min_ps (mixed, cap), _mm_setzero_ps())));
#else
        // Keeps the truncation points of the SSE2 branch. Channel c goes to bits 8c, so the
        // little-endian store puts it back at byte c.
        uint32_t word = 0;
        for (int c = 0; c < 4; ++c)
        {
            const int top = std::min ((int) (row0[x1 + c] * x.weight + row0[x0 + c] * x.otherWeight), 255);
            const int bottom = std::min ((int) (row1[x1 + c] * x.weight + row1[x0 + c] * x.otherWeight), 255);
            const int v = std::clamp ((int) (y.weight * bottom + y.otherWeight * top), 0, 255);
            word |= (uint32_t) v << (8 * c);
        }
        return word;
#endif
    }

    inline void storeWord (uint8_t* p, uint32_t word)
    {
        std::memcpy (p, &word, 4);
    }

    // Widens to size_t before multiplying, so a large span does not overflow int. The kernels
    // scale this figure when stating their job size to forEachBand.
    size_t bytesOf (const PixelSpan& span)
    {
        return (size_t) span.width() * (size_t) span.height() * 4;
    }

    // Copies whole pixels without blending; positions outside the source write transparent black,
    // whereas the bilinear kernel repeats the edge.
    void pickNearest (SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const PixelSpan& span,
                          const AxisMapping& xs, const AxisMapping& ys)
    {
        std::vector<int> columns ((size_t) span.width());
        for (int j = span.left; j < span.right; ++j)
        {
            const int c = PixelSpan::truncate (xs.at (j));
            // -1 marks a column outside the source, so the inner loop needs a single sign test. At
            // scale 0.5 from 0, destination columns 0 to 3 pick source columns 0, 0, 1, 1.
            columns[(size_t) (j - span.left)] = c >= 0 && c < src.width ? c : -1;
        }
        RowParallel::forEachBand (span.height(), bytesOf (span) * 2, [&] (int first, int end) {
            for (int i = span.top + first; i < span.top + end; ++i)
            {
                const int r = PixelSpan::truncate (ys.at (i));
                uint8_t* out = dst.getLine (i) + (size_t) span.left * 4;
                if (r < 0 || r >= src.height)
                {
                    std::memset (out, 0, (size_t) span.width() * 4);
                    continue;
                }
                const uint8_t* line = src.getLine (r);
                for (size_t k = 0; k < columns.size(); ++k, out += 4)
                {
                    if (columns[k] < 0)
                        std::memset (out, 0, 4);
                    else
                        std::memcpy (out, line + (size_t) columns[k] * 4, 4);
                }
            }
        });
    }

    void resampleBilinearly (SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const PixelSpan& span,
                             const AxisMapping& xs, const AxisMapping& ys)
    {
        // Column taps are the same for all rows, so they are computed once; the bands only read
        // them.
        std::vector<BilinearTap> columns ((size_t) span.width());
        for (int j = span.left; j < span.right; ++j)
            columns[(size_t) (j - span.left)] = BilinearTap::along (xs.at (j), src.width);
        RowParallel::forEachBand (span.height(), bytesOf (span) * 3, [&] (int first, int end) {
            for (int i = span.top + first; i < span.top + end; ++i)
            {
                // The row tap is constant along a destination row. On the last source row both
                // line pointers are equal.
                const BilinearTap row = BilinearTap::along (ys.at (i), src.height);
                const uint8_t* row0 = src.getLine (row.first);
                const uint8_t* row1 = src.getLine (row.second);
                uint8_t* out = dst.getLine (i) + (size_t) span.left * 4;
                for (const BilinearTap& column : columns)
                {
                    storeWord (out, blendBilinear (row0, row1, column, row));
                    out += 4;
                }
            }
        });
    }

    /** Sums of whole-pixel channels fit 32 bits when no average covers more
        than this many pixels; beyond it the slower 64-bit sums are used. */
    constexpr long long maximumPixelsFor32BitSums = 8000000;

    // Adds up the source pixels under a destination pixel and multiplies by one over their count.
    // Unlike the other kernels it can leave destination pixels untouched, namely where the range
    // is empty.
    void averageAreas (SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const PixelSpan& span,
                       const AxisMapping& xs, const AxisMapping& ys)
    {
        std::vector<AreaRange> columns ((size_t) span.width());
        int widestColumnSpan = 0;
        for (int j = span.left; j < span.right; ++j)
        {
            columns[(size_t) (j - span.left)] = AreaRange::forIndex (xs, j, src.width);
            widestColumnSpan = std::max (widestColumnSpan, columns[(size_t) (j - span.left)].count());
        }
        // Upper estimate of the source rows under one destination row. Widening to whole pixels
        // can add a partly covered row at either end, hence the + 2: scale 2.5 gives 5.
        const long long tallestRowSpan = (long long) std::ceil (std::fabs (ys.scale)) + 2;
        // The limit keeps channel sums within a signed 32-bit lane, which the float conversion
        // below requires: 8000000 * 255 is 2040000000, under 2147483647.
        const bool narrowSums = (long long) widestColumnSpan * tallestRowSpan <= maximumPixelsFor32BitSums;

        const size_t bytesRead = (size_t) src.width * (size_t) src.height * 4;
        RowParallel::forEachBand (span.height(), bytesRead + bytesOf (span), [&] (int first, int end) {
            // Declared inside the band so that threads do not share accumulators, and outside the
            // row loop so that assign can reuse their storage.
            std::vector<uint64_t> wideSums;
            std::vector<uint32_t> sums;
            for (int i = span.top + first; i < span.top + end; ++i)
            {
                const AreaRange rows = AreaRange::forIndex (ys, i, src.height);
                if (rows.start >= src.height || rows.count() == 0)
                    continue;   // nothing of the source reaches this row: left as it is
                uint8_t* out = dst.getLine (i) + (size_t) span.left * 4;
#if defined(__SSE2__)
                // The row count is tested again against the estimate narrowSums was based on; a
                // taller row falls through to the 64-bit sums.
                if (narrowSums && rows.count() <= tallestRowSpan)
                {
                    // Four zeroed lanes per column; leftovers from the previous destination row
                    // would otherwise be added in.
                    sums.assign (columns.size() * 4, 0);
                    // Sums start at rows.first, inside the buffer, while the divisor below uses
                    // count(), which includes rows before it. Going through the source line by
                    // line feeds the columns in memory order.
                    for (int r = rows.first; r < rows.end; ++r)
                    {
                        const uint8_t* line = src.getLine (r);
                        uint32_t* sum = sums.data();
                        for (const AreaRange& column : columns)
                        {
                            auto* slot = reinterpret_cast<__m128i*> (sum);
                            __m128i acc = _mm_loadu_si128 (slot);
                            for (int c = column.first; c < column.end; ++c)
                                acc = _mm_add_epi32 (acc, widenPixel (line + (size_t) c * 4));
                            _mm_storeu_si128 (slot, acc);
                            sum += 4;
                        }
                    }
                    for (size_t k = 0; k < columns.size(); ++k)
                    {
                        const long long count = (long long) rows.count() * columns[k].count();
                        if (count > 0)
                        {
                            // Multiplies by a rounded float reciprocal and truncates, as the
                            // 64-bit path does. Using a true division in one of them could make
                            // their results differ by one.
                            const __m128 reciprocal = _mm_set1_ps (1.0f / (float) count);
                            const __m128i acc = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (&sums[k * 4]));
                            storeWord (out + k * 4, narrowPixel (_mm_cvttps_epi32 (_mm_mul_ps (_mm_cvtepi32_ps (acc), reciprocal))));
                        }
                    }
                    continue;
                }
#endif
                // Same average with 64-bit sums, for very large areas and for builds without SSE2.
                wideSums.assign (columns.size() * 4, 0);
                for (int r = rows.first; r < rows.end; ++r)
                {
                    const uint8_t* line = src.getLine (r);
                    for (size_t k = 0; k < columns.size(); ++k)
                        for (int c = columns[k].first; c < columns[k].end; ++c)
                            for (int ch = 0; ch < 4; ++ch)
                                wideSums[k * 4 + (size_t) ch] += line[(size_t) c * 4 + (size_t) ch];
                }
                for (size_t k = 0; k < columns.size(); ++k)
                {
                    const long long count = (long long) rows.count() * columns[k].count();
                    if (count <= 0)
                        continue;   // an average over no pixels: left as it is
                    const float reciprocal = 1.0f / (float) count;
                    for (int ch = 0; ch < 4; ++ch)
                        out[k * 4 + (size_t) ch] = (uint8_t) (int) ((float) wideSums[k * 4 + (size_t) ch] * reciprocal);
                }
            }
        });
    }
}

uint32_t sampleBilinear (const SxImageRgbaBytes* buffer, float x, float y)
{
    if (buffer == nullptr || buffer->isEmpty())
        return 0;
    // Coordinates outside the buffer read its nearest edge. At whole coordinates both weights are
    // 0, so the stored pixel comes back unchanged.
    const BilinearTap column = BilinearTap::along (x, buffer->width);
    const BilinearTap row = BilinearTap::along (y, buffer->height);
    return blendBilinear (buffer->getLine (row.first), buffer->getLine (row.second), column, row);
}

void resampleRect (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src,
                   const InclusiveRect& srcRect, const InclusiveRect& dstRect, int type)
{
    // An empty but non-null source is let through, because the right response to it depends on the
    // kind chosen below.
    if (dst == nullptr || dst->isEmpty() || src == nullptr)
        return;

    // Compares sides without the inclusive + 1, which would cancel out. Source 0.5 to 9.5 and
    // destination 3 to 12 both give 9, so the pixels are copied with no fractional blending.
    if (PixelSpan::truncate (srcRect.right - srcRect.left) == PixelSpan::truncate (dstRect.right - dstRect.left)
        && PixelSpan::truncate (srcRect.bottom - srcRect.top) == PixelSpan::truncate (dstRect.bottom - dstRect.top))
    {
        copyRect (dst, src, srcRect, PixelSpan::truncate (dstRect.left), PixelSpan::truncate (dstRect.top));
        return;
    }

    const int srcWidth = srcRect.truncatedWidth(), srcHeight = srcRect.truncatedHeight();
    const int dstWidth = dstRect.truncatedWidth(), dstHeight = dstRect.truncatedHeight();
    if (dstWidth <= 0 || dstHeight <= 0)
        return;   // an empty or inverted destination has no scale
    const PixelSpan span = PixelSpan::inside (dstRect, dst->width, dst->height);
    if (span.isEmpty())
        return;

    // Scales come from the full rectangles, not from the clipped span: 200 source columns onto 100
    // give 2, so column 30 reads from 60 even if columns 0 to 29 are cut off.
    const AxisMapping xs { dstRect.left, srcRect.left, (float) srcWidth / (float) dstWidth };
    const AxisMapping ys { dstRect.top, srcRect.top, (float) srcHeight / (float) dstHeight };

    int kind = type;
    // Just the width decides: 100 by 400 into 100 by 50 is resampled bilinearly.
    if (type == resampleAutomatic)
        kind = dstWidth < srcWidth ? resampleAreaAverage : resampleBilinear;

    // Must come before the kernels, since a BilinearTap for size 0 would yield index -1.
    if (src->isEmpty())
    {
        // Nearest and bilinear read transparent black from an empty source;
        // an area average finds no source rows and leaves the pixels.
        if (kind != resampleAreaAverage)
            fillRect (dst, dstRect, 0);
        return;
    }

    // Resampling a buffer onto itself would read pixels already written.
    std::unique_ptr<SxImageRgbaBytes> sourceCopy;
    // The equal-size path above needs no clone because copyRect orders overlapping rows itself.
    // sourceCopy is declared outside this block because src points to it until the switch has
    // finished.
    if (src->data == dst->data)
    {
        sourceCopy = std::make_unique<SxImageRgbaBytes> (*src);
        src = sourceCopy.get();
    }

    switch (kind)
    {
        case resampleNearest:     pickNearest (*dst, *src, span, xs, ys); break;
        case resampleAreaAverage: averageAreas (*dst, *src, span, xs, ys); break;
        // Takes the bilinear codes and also any code not listed, including resampleNone, which
        // resize filters out before calling.
        default:                  resampleBilinearly (*dst, *src, span, xs, ys); break;
    }
}

SxImageAlphaByte* resampledAlphaBilinear (const SxImageAlphaByte& mask, int width, int height)
{
    auto* result = new SxImageAlphaByte (width, height);
    if (result->data == nullptr || mask.data == nullptr || mask.width <= 0 || mask.height <= 0)
        return result;

    SxImageRgbaBytes grey (mask.width, mask.height);
    grey.fromAlphaByte (mask);
    // Replaces grey's pixels, so its lines may be fetched only afterwards. An unchanged size ends
    // in an exact copy, giving the mask values back as they were.
    resize (&grey, width, height, resampleBilinear);

    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = grey.getLine (y);
        uint8_t* out = result->getLine (y);
        // Byte 1 is red, which carries the mask value in a grey pixel; byte 0 is the opaque alpha
        // and would give a constant.
        for (int x = 0; x < width; ++x)
            out[x] = in[(size_t) x * 4 + 1];
    }
    return result;
}
