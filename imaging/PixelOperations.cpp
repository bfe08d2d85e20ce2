/*
 * Fills, inverts, copies and resizes buffers of four-byte pixels on the CPU. The fills and
 * inversion reject null or empty buffers, reduce the job to a span of rows and pass it to
 * forRowsOf, whose bands may run on different cores, so a band callback must stay within its own
 * rows. Both public copies go through copyClipped, which settles the clipped placement before any
 * byte moves. Both resizes build a fresh buffer, let resampleRect fill it from the old pixels,
 * then exchange the two with adoptPixels. Whole-buffer work treats a band as one run of words,
 * which relies on rows being stored without padding.
 */
#include "imaging/PixelOperations.h"

#include "imaging/PixelSpan.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    bool hasPixels (const SxImageRgbaBytes* buffer)
    {
        return buffer != nullptr && ! buffer->isEmpty();
    }

    /** Runs rowFunction (firstRow, endRow) over the rows of a span, in bands. */
    template <typename RowFunction>
    void forRowsOf (const PixelSpan& span, size_t bytesPerRow, RowFunction&& rowFunction)
    {
        // Bands count from 0, so span.top is added to give the callback buffer rows: with top 10,
        // band [2, 4) arrives as rows [12, 14). The byte total describes the size of the job;
        // callers that both read and write pass twice the row size.
        RowParallel::forEachBand (span.height(), bytesPerRow * (size_t) span.height(),
                                  [&] (int first, int end) { rowFunction (span.top + first, span.top + end); });
    }

    void fillWords (uint32_t* words, size_t count, uint32_t word)
    {
        std::fill (words, words + count, word);
    }

    /** Fills count words; bytes-equal words go through memset. */
    void fillWordsQuickly (uint8_t* bytes, size_t count, uint32_t word)
    {
        // Multiplying by 0x01010101 repeats the low byte four times. 0x80808080 passes the test
        // and uses memset; 0xff000000 has low byte 0, yields 0 and needs the word fill.
        const uint32_t lowByte = word & 0xffu;
        if (word == lowByte * 0x01010101u)
            std::memset (bytes, (int) lowByte, count * 4);
        else
            fillWords (reinterpret_cast<uint32_t*> (bytes), count, word);
    }

    void invertWords (uint8_t* bytes, size_t count)
    {
        size_t i = 0;
#if defined(__SSE2__)
        // XOR with 255 equals 255 minus the value (200 becomes 55). The zero low byte of the mask
        // falls on the first byte in memory, alpha, which therefore stays as it is.
        const __m128i colourBits = _mm_set1_epi32 ((int) 0xffffff00u);
        for (; i + 4 <= count; i += 4)
        {
            auto* p = reinterpret_cast<__m128i*> (bytes + i * 4);
            _mm_storeu_si128 (p, _mm_xor_si128 (_mm_loadu_si128 (p), colourBits));
        }
#endif
        // Finishes the up to three pixels left by the vector loop, or does the whole run without
        // SSE2. Starting c at 1 skips alpha.
        for (; i < count; ++i)
            for (int c = 1; c < 4; ++c)
                bytes[i * 4 + (size_t) c] = (uint8_t) (255 - bytes[i * 4 + (size_t) c]);
    }

    /** Where a copy lands once clipped to both buffers. */
    struct CopyPlacement
    {
        // The all-zero default means there is nothing to copy.
        int srcX = 0, srcY = 0, dstX = 0, dstY = 0, width = 0, height = 0;
    };

    CopyPlacement clipCopy (const SxImageRgbaBytes& dst, const SxImageRgbaBytes& src,
                            const InclusiveRect& srcRect, int dstX, int dstY)
    {
        // 64-bit arithmetic: the truncated sides are kept within +-2^30 but sums may pass 2^31.
        long long sx = PixelSpan::truncate (srcRect.left), sy = PixelSpan::truncate (srcRect.top);
        long long w = srcRect.truncatedWidth(), h = srcRect.truncatedHeight();
        long long dx = dstX, dy = dstY;

        // Raises a negative start to 0 and moves the opposite start by the same amount, so source
        // and destination pixels stay paired. Start -3, other 10, length 8 become 0, 13 and 5.
        auto clipStart = [] (long long& start, long long& other, long long& length)
        {
            if (start < 0)
            {
                other -= start;
                length += start;
                start = 0;
            }
        };
        clipStart (sx, dx, w);
        clipStart (sy, dy, h);
        // These calls can only raise sx and sy, so the starts clipped above stay non-negative.
        clipStart (dx, sx, w);
        clipStart (dy, sy, h);
        // Limits the far ends to what remains in both buffers. A start beyond its buffer gives a
        // negative length, which the next test turns into an empty placement.
        w = std::min ({ w, (long long) src.width - sx, (long long) dst.width - dx });
        h = std::min ({ h, (long long) src.height - sy, (long long) dst.height - dy });
        if (w <= 0 || h <= 0)
            return {};
        return { (int) sx, (int) sy, (int) dx, (int) dy, (int) w, (int) h };
    }

    void copyClipped (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src, const InclusiveRect& srcRect,
                      int dstX, int dstY, bool allowBlockCopy)
    {
        if (! hasPixels (dst) || ! hasPixels (src))
            return;
        const CopyPlacement c = clipCopy (*dst, *src, srcRect, dstX, dstY);
        if (c.width <= 0)
            return;

        const size_t rowBytes = (size_t) c.width * 4;
        // Compares pixel storage rather than object addresses, so two objects sharing one block
        // also take the overlap path.
        if (dst->data == src->data)
        {
            // Copying within one buffer: rows may overlap, so move them one by
            // one on this thread, bottom up when the copy goes down.
            const bool downward = c.dstY > c.srcY;
            for (int i = 0; i < c.height; ++i)
            {
                // Moving rows 0 to 3 down by one must begin with row 3, or row 1 would be
                // overwritten before being read. memmove covers horizontal overlap inside a row.
                const int row = downward ? c.height - 1 - i : i;
                std::memmove (dst->getLine (c.dstY + row) + (size_t) c.dstX * 4,
                              src->getLine (c.srcY + row) + (size_t) c.srcX * 4, rowBytes);
            }
            return;
        }

        // Clipping keeps x + width inside both buffers, so a width equal to both sides forces srcX
        // and dstX to 0. That is why the block copy adds no column offset.
        const bool wholeRows = c.width == dst->width && c.width == src->width;
        if (allowBlockCopy && wholeRows)
        {
            // Same width, no horizontal offset: the rows are one contiguous block.
            const PixelSpan rows { 0, 0, 1, c.height };
            forRowsOf (rows, rowBytes * 2, [&] (int first, int end) {
                std::memcpy (dst->getLine (c.dstY + first), src->getLine (c.srcY + first), rowBytes * (size_t) (end - first));
            });
            return;
        }

        // A one-pixel-wide span that just carries the row count. Its top is 0, so the callback
        // adds srcY and dstY itself.
        const PixelSpan rows { 0, 0, 1, c.height };
        forRowsOf (rows, rowBytes * 2, [&] (int first, int end) {
            for (int row = first; row < end; ++row)
                std::memcpy (dst->getLine (c.dstY + row) + (size_t) c.dstX * 4,
                             src->getLine (c.srcY + row) + (size_t) c.srcX * 4, rowBytes);
        });
    }

    /** Swaps a freshly made buffer's pixels into buffer, keeping the object. */
    void adoptPixels (SxImageRgbaBytes* buffer, SxImageRgbaBytes& fresh)
    {
        // The ownership flag must travel with the data pointer; otherwise the wrong object would
        // decide whether to free a block. Row pointers taken before the swap no longer belong to
        // buffer.
        std::swap (buffer->data, fresh.data);
        std::swap (buffer->width, fresh.width);
        std::swap (buffer->height, fresh.height);
        std::swap (buffer->ownsData, fresh.ownsData);
        // fresh now holds the old pixels and frees them if they were owned.
    }
}

void fillAll (SxImageRgbaBytes* buffer, uint32_t word)
{
    if (! hasPixels (buffer))
        return;
    const PixelSpan rows = PixelSpan::whole (1, buffer->height);
    const size_t rowBytes = (size_t) buffer->width * 4;
    forRowsOf (rows, rowBytes, [&] (int first, int end) {
        // One fill covers the whole band, which works because consecutive rows are adjacent in
        // memory.
        fillWordsQuickly (buffer->getLine (first), (size_t) buffer->width * (size_t) (end - first), word);
    });
}

void clearAll (SxImageRgbaBytes* buffer)
{
    fillAll (buffer, 0);
}

void invertColours (SxImageRgbaBytes* buffer)
{
    if (! hasPixels (buffer))
        return;
    const PixelSpan rows = PixelSpan::whole (1, buffer->height);
    const size_t rowBytes = (size_t) buffer->width * 4;
    forRowsOf (rows, rowBytes * 2, [&] (int first, int end) {
        invertWords (buffer->getLine (first), (size_t) buffer->width * (size_t) (end - first));
    });
}

void fillRect (SxImageRgbaBytes* buffer, const InclusiveRect& rect, uint32_t word)
{
    if (! hasPixels (buffer))
        return;
    const PixelSpan span = PixelSpan::inside (rect, buffer->width, buffer->height);
    if (span.isEmpty())
        return;
    // The rectangle may be narrower than the buffer, so rows are filled separately from span.left.
    forRowsOf (span, (size_t) span.width() * 4, [&] (int first, int end) {
        for (int y = first; y < end; ++y)
            fillWordsQuickly (buffer->getLine (y) + (size_t) span.left * 4, (size_t) span.width(), word);
    });
}

void fillMaskRect (SxImageAlphaByte* mask, int left, int top, int right, int bottom, uint8_t value)
{
    if (mask == nullptr || mask->data == nullptr)
        return;
    // Both ends are inclusive, hence the + 1 in the length: left -2 and right 3 become 0 to 3,
    // four bytes. An inverted or outside rectangle fails the loop test before a negative length
    // could reach memset.
    const int x0 = std::max (left, 0), y0 = std::max (top, 0);
    const int x1 = std::min (right, mask->width - 1), y1 = std::min (bottom, mask->height - 1);
    for (int y = y0; y <= y1 && x0 <= x1; ++y)
        std::memset (mask->getLine (y) + x0, value, (size_t) (x1 - x0 + 1));
}

void copyRect (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src, const InclusiveRect& srcRect, int dstX, int dstY)
{
    copyClipped (dst, src, srcRect, dstX, dstY, true);
}

void copySubRect (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src, const InclusiveRect& srcRect, int dstX, int dstY)
{
    copyClipped (dst, src, srcRect, dstX, dstY, false);
}

void resize (SxImageRgbaBytes* buffer, int newWidth, int newHeight, int type)
{
    if (buffer == nullptr)
        return;
    // The old pixels must stay readable while resampling, so the result gets its own buffer. An
    // empty result skips resampling but is still swapped in.
    SxImageRgbaBytes fresh (newWidth, newHeight);
    if (type != resampleNone && hasPixels (&fresh))
        resampleRect (&fresh, buffer, InclusiveRect::wholeImage (buffer->width, buffer->height),
                      InclusiveRect::wholeImage (newWidth, newHeight), type);
    adoptPixels (buffer, fresh);
}

void resizeToFill (SxImageRgbaBytes* buffer, const InclusiveRect& targetRect, int type)
{
    if (buffer == nullptr)
        return;
    const int w = targetRect.truncatedWidth();
    const int h = targetRect.truncatedHeight();
    SxImageRgbaBytes fresh (w, h);
    if (type != resampleNone && hasPixels (&fresh) && hasPixels (buffer))
    {
        const double sourceAspect = (double) buffer->width / (double) buffer->height;
        double coverWidth, coverHeight;
        // Picks the scale that leaves no gap. A 200 by 100 source (aspect 2) for a 100 by 100
        // target at (0, 0) would be 50 high at full width, so height decides: the cover is 200 by
        // 100 with left -50.
        if (h > w / sourceAspect)
        {
            coverWidth = (double) h * buffer->width / buffer->height;
            coverHeight = h;
        }
        else
        {
            coverWidth = w;
            coverHeight = w / sourceAspect;
        }
        const double left = targetRect.left - (coverWidth - w) / 2.0;
        const double top = targetRect.top - (coverHeight - h) / 2.0;
        // Sides are inclusive, hence the - 1.0: left -50 and width 200 end at 149. resampleRect
        // takes its scale from this full rectangle and clips the overflow against fresh.
        const InclusiveRect cover { (float) left, (float) top,
                                    (float) (left + coverWidth - 1.0), (float) (top + coverHeight - 1.0) };
        resampleRect (&fresh, buffer, InclusiveRect::wholeImage (buffer->width, buffer->height), cover, type);
    }
    adoptPixels (buffer, fresh);
}
