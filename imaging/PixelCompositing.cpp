/*
 * Blends straight-alpha images in place: a layer over another, a layer or a colour through a mask,
 * an image onto a colour, alpha times alpha, and a lightening merge. The public functions check
 * their buffers and hand rows to RowParallel in bands, most of them through forEachRow after
 * working out a PixelSpan. Within a band, SSE2 code takes four pixels at a time and a scalar loop
 * finishes the rest, or does everything where SSE2 is absent. The two paths must keep the same
 * arithmetic and rounding, or a pixel's value would depend on its position in the row. Pixels are
 * handled as 32-bit words with alpha in the lowest byte and the colours at shifts 8, 16 and 24.
 */
#include "imaging/PixelOperations.h"

#include "imaging/PixelSpan.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    // Going through memcpy avoids alignment and aliasing trouble. Byte 0, the alpha, lands in the
    // lowest bits on a little-endian machine.
    inline uint32_t loadWord (const uint8_t* p)
    {
        uint32_t word;
        std::memcpy (&word, p, 4);
        return word;
    }

    inline void storeWord (uint8_t* p, uint32_t word)
    {
        std::memcpy (p, &word, 4);
    }

    inline uint32_t channel (uint32_t word, int shift)
    {
        return (word >> shift) & 0xffu;
    }

    /** top over bottom, straight alpha: alpha 0 keeps bottom, 255 takes top;
        otherwise k = div255r(Ab * (255 - As)), alpha = As + k and each colour
        int((s * As + b * k) * (1 / alpha)) with the reciprocal in float. */
    inline uint32_t overPixel (uint32_t top, uint32_t bottom)
    {
        const uint32_t as = top & 0xffu;
        if (as == 0)
            return bottom;
        if (as == 255)
            return top;
        const uint32_t k = div255r ((bottom & 0xffu) * (255 - as));
        // The exits above leave as between 1 and 254, so alpha is at least 1 and the reciprocal
        // below never divides by zero.
        const uint32_t alpha = as + k;
        const float reciprocal = 1.0f / (float) alpha;
        uint32_t result = alpha;
        for (int shift = 8; shift < 32; shift += 8)
        {
            const uint32_t sum = channel (top, shift) * as + channel (bottom, shift) * k;
            // Truncates, and multiplies by the reciprocal instead of dividing, just as over4 does.
            // Colour 200 at alpha 128 over an opaque 100 gives k = 127, sum = 38300 and 38300 /
            // 255 = 150.2, stored as 150.
            result |= (uint32_t) (int) ((float) sum * reciprocal) << shift;
        }
        return result;
    }

    /** src over dst with the mask value as extra opacity; double precision as
        the stored results were made that way. */
    inline uint32_t throughMaskPixel (uint32_t src, uint32_t dst, uint32_t maskValue)
    {
        const uint32_t f = maskValue * (src & 0xffu);
        // Below 255 the weight f / 255 would truncate to 0. Leaving here also keeps x above zero:
        // past this point a is at least 1, so x is at least 1 even over a transparent dst.
        if (f <= 254)
            return dst;
        const uint32_t a = f / 255;
        const uint32_t ad = dst & 0xffu;
        // The combined alpha stays fractional for the colour mix and is truncated only when
        // stored. With a = 128 and ad = 100, x is 19840 / 255 + 100 = 177.8, stored as 177.
        const double x = (double) ((255 - ad) * a) / 255.0 + (double) ad;
        const double reciprocal = 1.0 / x;
        uint32_t result = (uint32_t) (int) x;
        for (int shift = 8; shift < 32; shift += 8)
        {
            // Src weighs a and dst the remaining x - a. Continuing the numbers above, 200 over 100
            // gives (25600 + 4980.4) / 177.8 = 171.99, and the added 0.5 rounds it to 172.
            const double mixed = (double) (channel (src, shift) * a) + (double) channel (dst, shift) * (x - (double) a);
            result |= (uint32_t) (int) (reciprocal * mixed + 0.5) << shift;
        }
        return result;
    }

    inline uint32_t multipliedAlphaPixel (uint32_t dst, uint32_t srcAlpha)
    {
        // The factor is formed before the multiplication, in the same order as in
        // multipliedAlpha4. Alpha 128 times 128 gives 64.25, stored as 64; a srcAlpha of 255 gives
        // a factor of exactly 1 and changes nothing.
        const int alpha = (int) ((float) (dst & 0xffu) * ((float) srcAlpha / 255.0f));
        return (dst & 0xffffff00u) | (uint32_t) alpha;
    }

    /** The colour word with the alpha a mask value gives it: int((colour alpha / 255) * mask), float. */
    inline uint32_t paintPixel (uint32_t colour, float colourOpacity, uint32_t maskValue)
    {
        return (colour & 0xffffff00u) | (uint32_t) (int) (colourOpacity * (float) maskValue);
    }

#if defined(__SSE2__)
    // Four pixels at a time, one pixel per 32-bit lane; channels are taken
    // out with shifts so every lane does exactly the scalar arithmetic above.

    inline __m128i load4 (const uint8_t* p) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); }
    inline void store4 (uint8_t* p, __m128i v) { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), v); }

    inline __m128i lowBytes() { return _mm_set1_epi32 (0xff); }

    inline __m128i channel4 (__m128i words, int shift)
    {
        // The shift count goes through a register because shift is a loop variable, not a
        // constant.
        return _mm_and_si128 (_mm_srl_epi32 (words, _mm_cvtsi32_si128 (shift)), lowBytes());
    }

    inline __m128i maskValues4 (const uint8_t* p)
    {
        // Copies exactly four mask bytes, so the load never reaches past the four pixels in hand.
        // The two unpacks widen them with zeros: bytes 10, 20, 30, 40 become four 32-bit lanes of
        // those values.
        int32_t four;
        std::memcpy (&four, p, 4);
        const __m128i zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16 (_mm_unpacklo_epi8 (_mm_cvtsi32_si128 (four), zero), zero);
    }

    inline __m128i select4 (__m128i condition, __m128i whenTrue, __m128i whenFalse)
    {
        // Picks bit by bit, so a condition lane must be all ones or all zeros, as the compare
        // instructions make it.
        return _mm_or_si128 (_mm_and_si128 (condition, whenTrue), _mm_andnot_si128 (condition, whenFalse));
    }

    /** Products of lane values below 2^15 (pmaddwd on zero upper halves). */
    inline __m128i multiply4 (__m128i a, __m128i b) { return _mm_madd_epi16 (a, b); }

    // Lanes cannot leave early as overPixel does, so the blend is worked out for all four and the
    // clear and opaque cases are put in at the end.
    inline __m128i over4 (__m128i top, __m128i bottom)
    {
        const __m128i low = lowBytes();
        const __m128i as = _mm_and_si128 (top, low);
        const __m128i product = multiply4 (_mm_and_si128 (bottom, low), _mm_sub_epi32 (low, as));
        const __m128i half = _mm_set1_epi32 (128);
        // Division by 255 with rounding, done in shifts. For product 32385 the inner shift gives
        // 127, and (32385 + 127 + 128) >> 8 is 127, which is 32385 / 255.
        const __m128i k = _mm_srli_epi32 (_mm_add_epi32 (_mm_add_epi32 (product, _mm_srli_epi32 (_mm_add_epi32 (product, half), 8)), half), 8);
        const __m128i alpha = _mm_add_epi32 (as, k);
        // A lane with both alphas 0 divides by zero here and yields a meaningless value; the
        // selection of bottom for transparent lanes at the end discards it.
        const __m128 reciprocal = _mm_div_ps (_mm_set1_ps (1.0f), _mm_cvtepi32_ps (alpha));
        // s * As + b * k in one pmaddwd: (s | b << 16) times (As | k << 16).
        const __m128i weights = _mm_or_si128 (as, _mm_slli_epi32 (k, 16));
        __m128i result = alpha;
        for (int shift = 8; shift < 32; shift += 8)
        {
            const __m128i pair = _mm_or_si128 (channel4 (top, shift), _mm_slli_epi32 (channel4 (bottom, shift), 16));
            const __m128i value = _mm_cvttps_epi32 (_mm_mul_ps (_mm_cvtepi32_ps (multiply4 (pair, weights)), reciprocal));
            result = _mm_or_si128 (result, _mm_sll_epi32 (value, _mm_cvtsi32_si128 (shift)));
        }
        const __m128i transparent = _mm_cmpeq_epi32 (as, _mm_setzero_si128());
        const __m128i opaque = _mm_cmpeq_epi32 (as, low);
        return select4 (opaque, top, select4 (transparent, bottom, result));
    }

    /** over4 with quick exits when the four top pixels are all clear or all opaque. */
    inline __m128i over4Quick (__m128i top, __m128i bottom)
    {
        const __m128i as = _mm_and_si128 (top, lowBytes());
        // The byte mask has 16 bits, four to a pixel, so 0xffff means that all four pixels passed
        // the comparison. Both exits return what over4 would select, and skip its division.
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (as, lowBytes())) == 0xffff)
            return top;
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (as, _mm_setzero_si128())) == 0xffff)
            return bottom;
        return over4 (top, bottom);
    }

    /** Lanes 0-1 (upper false) or 2-3 (upper true) of 32-bit integers as doubles. */
    inline __m128d doubles (__m128i v, bool upper)
    {
        // The conversion takes only the two lower lanes, so lanes 2 and 3 are moved down first.
        return _mm_cvtepi32_pd (upper ? _mm_shuffle_epi32 (v, _MM_SHUFFLE (3, 2, 3, 2)) : v);
    }

    inline __m128i truncateDoubles (__m128d lower, __m128d upper)
    {
        // Each conversion leaves its two integers in the lower half; joining those halves restores
        // the pixel order.
        return _mm_unpacklo_epi64 (_mm_cvttpd_epi32 (lower), _mm_cvttpd_epi32 (upper));
    }

    // The caller supplies passes, set in the lanes where mask value times src alpha exceeds 254.
    // It must follow the same rule as throughMaskPixel, because the other lanes are calculated too
    // and are only dropped by the final selection.
    inline __m128i throughMask4 (__m128i src, __m128i dst, __m128i maskValues, __m128i passes)
    {
        const __m128i low = lowBytes();
        const __m128i f = multiply4 (maskValues, _mm_and_si128 (src, low));
        // f / 255 exactly for f up to 65025.
        const __m128i a = _mm_srli_epi32 (_mm_add_epi32 (_mm_add_epi32 (f, _mm_set1_epi32 (1)), _mm_srli_epi32 (f, 8)), 8);
        const __m128i ad = _mm_and_si128 (dst, low);
        const __m128i spare = multiply4 (_mm_sub_epi32 (low, ad), a);
        const __m128d d255 = _mm_set1_pd (255.0), one = _mm_set1_pd (1.0), half = _mm_set1_pd (0.5);
        // A register holds two doubles, so index 0 serves pixels 0 and 1, and index 1 serves
        // pixels 2 and 3.
        __m128d x[2], reciprocal[2], dstWeight[2];
        for (int h = 0; h < 2; ++h)
        {
            // In a lane that does not pass, x can be 0 and its reciprocal infinite; the selection
            // at the end puts dst back there.
            x[h] = _mm_add_pd (_mm_div_pd (doubles (spare, h == 1), d255), doubles (ad, h == 1));
            reciprocal[h] = _mm_div_pd (one, x[h]);
            dstWeight[h] = _mm_sub_pd (x[h], doubles (a, h == 1));
        }
        __m128i result = truncateDoubles (x[0], x[1]);
        for (int shift = 8; shift < 32; shift += 8)
        {
            const __m128i srcPart = multiply4 (channel4 (src, shift), a);
            const __m128i dstChannel = channel4 (dst, shift);
            __m128d mixed[2];
            for (int h = 0; h < 2; ++h)
            {
                // Keeps the operand order of throughMaskPixel, since regrouping floating-point
                // terms could change the last bit and with it a rounded colour.
                const __m128d sum = _mm_add_pd (doubles (srcPart, h == 1), _mm_mul_pd (doubles (dstChannel, h == 1), dstWeight[h]));
                mixed[h] = _mm_add_pd (_mm_mul_pd (reciprocal[h], sum), half);
            }
            result = _mm_or_si128 (result, _mm_sll_epi32 (truncateDoubles (mixed[0], mixed[1]), _mm_cvtsi32_si128 (shift)));
        }
        return select4 (passes, result, dst);
    }

    inline __m128i multipliedAlpha4 (__m128i dst, __m128i src)
    {
        const __m128i low = lowBytes();
        const __m128 factor = _mm_div_ps (_mm_cvtepi32_ps (_mm_and_si128 (src, low)), _mm_set1_ps (255.0f));
        const __m128i alpha = _mm_cvttps_epi32 (_mm_mul_ps (_mm_cvtepi32_ps (_mm_and_si128 (dst, low)), factor));
        // Clears the old alpha byte and puts the new one in, leaving the colour bytes untouched
        // even where alpha becomes 0.
        return _mm_or_si128 (_mm_andnot_si128 (low, dst), alpha);
    }
#endif

    bool hasPixels (const SxImageRgbaBytes* buffer)
    {
        return buffer != nullptr && ! buffer->isEmpty();
    }

    PixelSpan visitedSpan (const SxImageRgbaBytes& dst, const std::optional<InclusiveRect>& rect)
    {
        // No rectangle means all of dst. A rectangle that is present but unset is not the same: it
        // still goes through inside.
        return rect ? PixelSpan::inside (*rect, dst.width, dst.height) : PixelSpan::whole (dst.width, dst.height);
    }

    PixelSpan clippedTo (PixelSpan span, int width, int height)
    {
        // The images share the origin, so only the right and bottom edges need cutting. A span
        // from 50 to 80 cut to width 40 ends before it starts, and is replaced by a fresh empty
        // span.
        span.right = std::min (span.right, width);
        span.bottom = std::min (span.bottom, height);
        return span.isEmpty() ? PixelSpan {} : span;
    }

    /** Runs rowFunction (y, firstPixelOffsetInBytes) over the span's rows in bands. */
    template <typename RowFunction>
    void forEachRow (const PixelSpan& span, size_t bytesPerPixel, RowFunction&& rowFunction)
    {
        if (span.isEmpty())
            return;
        // bytesPerPixel counts the memory touched for a pixel: 12 is 4 read from each of two
        // images plus 4 written, 13 adds a mask byte, 9 is one image and a mask, 8 is one image
        // alone.
        const size_t bytes = (size_t) span.width() * (size_t) span.height() * bytesPerPixel;
        // Bands count rows from 0, hence span.top is added back. A row function should write to
        // its own row only, so that bands do not depend on one another.
        RowParallel::forEachBand (span.height(), bytes, [&] (int first, int end) {
            for (int y = span.top + first; y < span.top + end; ++y)
                rowFunction (y);
        });
    }
}

void compositeOver (SxImageRgbaBytes* dst, const SxImageRgbaBytes* layer, std::optional<InclusiveRect> rect)
{
    if (! hasPixels (dst) || ! hasPixels (layer))
        return;
    // Outside the layer it reads transparent, which leaves dst as it is.
    const PixelSpan span = clippedTo (visitedSpan (*dst, rect), layer->width, layer->height);
    forEachRow (span, 12, [&] (int y) {
        uint8_t* out = dst->getLine (y) + (size_t) span.left * 4;
        const uint8_t* in = layer->getLine (y) + (size_t) span.left * 4;
        int x = 0;
#if defined(__SSE2__)
        // Stops while four whole pixels still fit, so nothing is read or written beyond the span.
        // A width of 7 takes one step here and leaves three pixels, with x and both pointers
        // already in place, to the scalar loop.
        for (; x + 4 <= span.width(); x += 4, out += 16, in += 16)
            store4 (out, over4Quick (load4 (in), load4 (out)));
#endif
        for (; x < span.width(); ++x, out += 4, in += 4)
            storeWord (out, overPixel (loadWord (in), loadWord (out)));
    });
}

void compositeThroughMask (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src, const SxImageAlphaByte* mask,
                           std::optional<InclusiveRect> rect)
{
    if (! hasPixels (dst) || ! hasPixels (src) || mask == nullptr || mask->data == nullptr)
        return;
    // Where src or the mask read 0 nothing changes.
    PixelSpan span = clippedTo (visitedSpan (*dst, rect), src->width, src->height);
    // The second cut keeps mask reads inside the mask, which may be smaller than src.
    span = clippedTo (span, mask->width, mask->height);
    forEachRow (span, 13, [&] (int y) {
        uint8_t* out = dst->getLine (y) + (size_t) span.left * 4;
        const uint8_t* in = src->getLine (y) + (size_t) span.left * 4;
        const uint8_t* weights = mask->getLine (y) + span.left;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= span.width(); x += 4, out += 16, in += 16, weights += 4)
        {
            const __m128i maskValues = maskValues4 (weights);
            const __m128i source = load4 (in);
            const __m128i f = multiply4 (maskValues, _mm_and_si128 (source, lowBytes()));
            const __m128i passes = _mm_cmpgt_epi32 (f, _mm_set1_epi32 (254));
            // A product of 65025 needs both mask value and src alpha at 255, so four such pixels
            // are plain copies.
            if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (f, _mm_set1_epi32 (255 * 255))) == 0xffff)
                store4 (out, source);   // full weight: x is exactly 255 and the colours are src's
            else if (_mm_movemask_epi8 (passes) != 0)
                store4 (out, throughMask4 (source, load4 (out), maskValues, passes));
        }
#endif
        for (; x < span.width(); ++x, out += 4, in += 4, ++weights)
            storeWord (out, throughMaskPixel (loadWord (in), loadWord (out), *weights));
    });
}

void paintColourThroughMask (SxImageRgbaBytes* dst, uint32_t colourWord, const SxImageAlphaByte* mask,
                             std::optional<InclusiveRect> rect)
{
    if (! hasPixels (dst) || mask == nullptr || mask->data == nullptr)
        return;
    const PixelSpan span = clippedTo (visitedSpan (*dst, rect), mask->width, mask->height);
    // Worked out once for the whole call and used by the vector and scalar loops alike, so both
    // get the same alpha from the same mask value.
    const float colourOpacity = (float) (colourWord & 0xffu) / 255.0f;
    forEachRow (span, 9, [&] (int y) {
        uint8_t* out = dst->getLine (y) + (size_t) span.left * 4;
        const uint8_t* weights = mask->getLine (y) + span.left;
        int x = 0;
#if defined(__SSE2__)
        // The colour's own alpha is cleared here because a new one is merged in for each pixel;
        // left in place, its bits would mix with those of the mask-derived alpha.
        const __m128i colour = _mm_set1_epi32 ((int) (colourWord & 0xffffff00u));
        const __m128 opacity = _mm_set1_ps (colourOpacity);
        for (; x + 4 <= span.width(); x += 4, out += 16, weights += 4)
        {
            // An opaque colour under mask value 100 gets alpha 100. Mask value 0 gives alpha 0,
            // for which over4Quick keeps dst.
            const __m128i alpha = _mm_cvttps_epi32 (_mm_mul_ps (opacity, _mm_cvtepi32_ps (maskValues4 (weights))));
            store4 (out, over4Quick (_mm_or_si128 (colour, alpha), load4 (out)));
        }
#endif
        for (; x < span.width(); ++x, out += 4, ++weights)
            storeWord (out, overPixel (paintPixel (colourWord, colourOpacity, *weights), loadWord (out)));
    });
}

// Here the buffer is the top and the colour the bottom, the reverse of painting. Clear pixels
// become colourWord itself, and over an opaque colour every pixel ends opaque, since k fills alpha
// up to 255.
void flattenOntoColour (SxImageRgbaBytes* buffer, uint32_t colourWord)
{
    if (! hasPixels (buffer))
        return;
    const PixelSpan span = PixelSpan::whole (buffer->width, buffer->height);
    forEachRow (span, 8, [&] (int y) {
        uint8_t* p = buffer->getLine (y);
        int x = 0;
#if defined(__SSE2__)
        const __m128i colour = _mm_set1_epi32 ((int) colourWord);
        for (; x + 4 <= span.width(); x += 4, p += 16)
            store4 (p, over4Quick (load4 (p), colour));
#endif
        for (; x < span.width(); ++x, p += 4)
            storeWord (p, overPixel (loadWord (p), colourWord));
    });
}

void multiplyAlpha (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src, std::optional<InclusiveRect> rect)
{
    // Only a null src leaves dst alone. An empty one goes on and clears the alpha of the whole
    // span.
    if (! hasPixels (dst) || src == nullptr)
        return;
    // Not cut to src as in the other functions, because the pixels beyond it have to change as
    // well.
    const PixelSpan span = visitedSpan (*dst, rect);
    // Pixels outside src multiply by its transparent black: their alpha becomes 0.
    const int srcWidth = src->isEmpty() ? 0 : src->width;
    const int srcHeight = src->isEmpty() ? 0 : src->height;
    forEachRow (span, 12, [&] (int y) {
        uint8_t* out = dst->getLine (y) + (size_t) span.left * 4;
        // How many of this row's pixels src reaches. With src 100 wide and a span starting at 80
        // and 50 wide, 20 are covered and 30 are not; a span starting at 120 would give -20, which
        // the clamp turns into 0.
        const int covered = y < srcHeight ? std::clamp (srcWidth - span.left, 0, span.width()) : 0;
        int x = 0;
        // Keeps getLine from being called for a row that src does not have.
        if (covered > 0)
        {
            const uint8_t* in = src->getLine (y) + (size_t) span.left * 4;
#if defined(__SSE2__)
            for (; x + 4 <= covered; x += 4, out += 16, in += 16)
                store4 (out, multipliedAlpha4 (load4 (out), load4 (in)));
#endif
            for (; x < covered; ++x, out += 4, in += 4)
                storeWord (out, multipliedAlphaPixel (loadWord (out), loadWord (in) & 0xffu));
        }
        // Carries on from where the covered part ended; the colours stay and only alpha drops to
        // 0.
        for (; x < span.width(); ++x, out += 4)
            storeWord (out, multipliedAlphaPixel (loadWord (out), 0));
    });
}

namespace
{
    inline void lightenPixel (uint8_t* merged, const uint8_t* pass)
    {
        // With an opaque pass pixel the general formula below comes down to the larger value, so
        // integers are enough.
        if (pass[0] == 255)
        {
            merged[0] = 255;
            for (int c = 1; c < 4; ++c)
                merged[c] = std::max (merged[c], pass[c]);
            return;
        }

        const float alpha = pass[0] / 255.0f;
        for (int c = 1; c < 4; ++c)
        {
            const float larger = std::max (merged[c], pass[c]) / 255.0f;
            // Moves from the pass colour towards the larger of the two as the pass alpha grows.
            // Merged 200 and pass 100 at alpha 51 give 200 * 0.2 + 100 * 0.8 = 120.
            const float v = larger * alpha + pass[c] / 255.0f * (1.0f - alpha);
            merged[c] = (uint8_t) std::clamp (v * 255.0f + 0.5f, 0.0f, 255.0f);
        }
        // The pass alpha replaces that of merged, which has no part in the mix; a clear pass pixel
        // therefore leaves its own colours with alpha 0.
        merged[0] = pass[0];
    }
} // namespace

void lightenMerge (SxImageRgbaBytes& merged, const SxImageRgbaBytes& pass)
{
    // Both images are walked with the same offsets, so differing sizes leave merged unchanged.
    if (merged.isEmpty() || merged.width != pass.width || merged.height != pass.height)
        return;

    RowParallel::forEachBand (merged.height, merged.byteCount() * 3, [&] (int first, int end)
    {
        uint8_t* out = merged.getLine (first);
        const uint8_t* in = pass.getLine (first);
        // A band is treated as one run of bytes, which relies on rows following each other without
        // padding. Groups of four pixels may therefore cross from one row into the next.
        const size_t bytes = (size_t) (end - first) * (size_t) merged.width * 4;
        size_t i = 0;
#if defined(__SSE2__)
        // Four opaque pass pixels at a time: the larger bytes, alpha 255.
        const __m128i alphaBytes = _mm_set1_epi32 (0xff);
        for (; i + 16 <= bytes; i += 16)
        {
            const __m128i p = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + i));
            // A single pixel that is not opaque sends the whole group through lightenPixel.
            if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_and_si128 (p, alphaBytes), alphaBytes)) != 0xffff)
            {
                for (size_t k = 0; k < 16; k += 4)
                    lightenPixel (out + i + k, in + i + k);
                continue;
            }
            // The comparison is on unsigned bytes, matching std::max on uint8_t in lightenPixel.
            const __m128i larger = _mm_max_epu8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (out + i)), p);
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), _mm_or_si128 (larger, alphaBytes));
        }
#endif
        // The byte count is a multiple of 4, so whole pixels remain: a band of 5 pixels has 20
        // bytes, 16 done above and 4 here.
        for (; i < bytes; i += 4)
            lightenPixel (out + i, in + i);
    });
}
