#pragma once

#include "imaging/InclusiveRect.h"

#include <cstdint>
#include <optional>

class SxImageRgbaBytes;
class SxImageAlphaByte;

/*  CPU pixel operations on straight-alpha (A, R, G, B) buffers. Every operation
    accepts null or empty buffers and then does nothing; writes stay inside the
    destination. "Word" is a whole pixel read as a little-endian 32-bit value
    (blue << 24 | green << 16 | red << 8 | alpha). Large jobs are split across
    cores; the bytes written never depend on that. */

/** Type codes of resampleRect and resize. */
enum ResampleType : int
{
    resampleNearest = 0,
    resampleBilinear = 1,    // 2 and 5 are bilinear too
    resampleAreaAverage = 3,
    resampleAutomatic = 4,   // area average when shrinking the width, else bilinear
    resampleNone = 50        // resize only: new zeroed pixels
};

// Fills and copies ----------------------------------------------------------

void fillAll (SxImageRgbaBytes* buffer, uint32_t word);
/** Every byte 0 (transparent black). */
void clearAll (SxImageRgbaBytes* buffer);
/** R, G and B become 255 minus themselves; alpha stays. */
void invertColours (SxImageRgbaBytes* buffer);
/** Pixels inside rect (intersected with the buffer) become word. */
void fillRect (SxImageRgbaBytes* buffer, const InclusiveRect& rect, uint32_t word);
/** Mask bytes inside the integer rectangle (all four sides inclusive) become
    value; the rectangle is clamped to the mask. */
void fillMaskRect (SxImageAlphaByte* mask, int left, int top, int right, int bottom, uint8_t value);
/** Copies srcRect of src so that its top-left lands on (dstX, dstY), clipped
    to both buffers. dst may be src (overlapping rows are moved safely). */
void copyRect (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src, const InclusiveRect& srcRect, int dstX, int dstY);
/** Cuts a tile: the same copy row by row. Callers keep it inside both buffers;
    a rectangle that does not fit is clipped rather than overrunning memory. */
void copySubRect (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src, const InclusiveRect& srcRect, int dstX, int dstY);

// Resampling ----------------------------------------------------------------

/** The bilinear sample at (x, y), clamped into the buffer; 0 for an empty buffer. */
uint32_t sampleBilinear (const SxImageRgbaBytes* buffer, float x, float y);
/** Fills dstRect of dst (clipped to dst) from srcRect of src with a type code.
    Rectangles of equal truncated size are copied exactly whatever the code. */
void resampleRect (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src,
                   const InclusiveRect& srcRect, const InclusiveRect& dstRect, int type);
/** Replaces the buffer's pixels with newWidth by newHeight pixels resampled
    from the whole old image (resampleNone: zeroed). The object, its name and
    owner stay; the new pixels are owned by it. */
void resize (SxImageRgbaBytes* buffer, int newWidth, int newHeight, int type);
/** Replaces the pixels with an image of targetRect's size covered by the old
    image scaled with its aspect ratio kept and centred (overflow cut evenly). */
void resizeToFill (SxImageRgbaBytes* buffer, const InclusiveRect& targetRect, int type);
/** A new mask of width by height bytes resampled bilinearly from mask (the
    bytes share the colour resampler through an opaque grey image); zeroed
    when mask is empty. The caller owns the result. */
SxImageAlphaByte* resampledAlphaBilinear (const SxImageAlphaByte& mask, int width, int height);

// Compositing (dst changes in place; rect, when given, limits the pixels visited)

/** Straight-alpha layer over dst; the layer reads transparent outside itself. */
void compositeOver (SxImageRgbaBytes* dst, const SxImageRgbaBytes* layer,
                    std::optional<InclusiveRect> rect = std::nullopt);
/** src over dst with the mask value as extra opacity (mask and src read 0 outside). */
void compositeThroughMask (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src, const SxImageAlphaByte* mask,
                           std::optional<InclusiveRect> rect = std::nullopt);
/** One colour over dst with opacity colour alpha times the mask value. */
void paintColourThroughMask (SxImageRgbaBytes* dst, uint32_t colourWord, const SxImageAlphaByte* mask,
                             std::optional<InclusiveRect> rect = std::nullopt);
/** The buffer put over a solid colour, in place. */
void flattenOntoColour (SxImageRgbaBytes* buffer, uint32_t colourWord);
/** Each alpha of dst becomes int(alpha * (srcAlpha / 255)) in float (src reads
    transparent outside itself). */
void multiplyAlpha (SxImageRgbaBytes* dst, const SxImageRgbaBytes* src,
                    std::optional<InclusiveRect> rect = std::nullopt);
/** The lighten blend of the effect's stroke passes: pass over merged at full
    strength, as the GPU's lighten shader computes it. Where the pass pixel is
    opaque each colour is the larger of the two and alpha is 255; elsewhere
    the larger colour mixes towards the pass's by its alpha, which merged
    takes. Sizes must match (merged keeps its own where they do not). */
void lightenMerge (SxImageRgbaBytes& merged, const SxImageRgbaBytes& pass);
