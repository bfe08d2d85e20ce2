#pragma once

#include "imaging/InclusiveRect.h"

#include <cstdint>

/** The whole pixels an operation visits: columns [left, right) and rows
    [top, bottom), already inside the buffer. Shared by the pixel operations so
    that every one clamps rectangles the same way. */
struct PixelSpan
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }

    static PixelSpan whole (int width, int height)
    {
        return width > 0 && height > 0 ? PixelSpan { 0, 0, width, height } : PixelSpan {};
    }

    /** The rectangle intersected with a width by height buffer: its sides are
        clamped to (0, 0, width - 1, height - 1) and then truncated. Inverted,
        empty or NaN rectangles visit nothing. */
    static PixelSpan inside (const InclusiveRect& rect, int width, int height)
    {
        // Written so that a NaN side stays NaN and fails the test below.
        const float l = rect.left < 0.0f ? 0.0f : rect.left;
        const float t = rect.top < 0.0f ? 0.0f : rect.top;
        const float r = rect.right > float (width - 1) ? float (width - 1) : rect.right;
        const float b = rect.bottom > float (height - 1) ? float (height - 1) : rect.bottom;
        if (! (l <= r && t <= b))
            return {};
        return { int (l), int (t), int (r) + 1, int (b) + 1 };
    }

    /** A float truncated toward zero, kept inside +-2^30 (NaN gives 0) so that
        rectangle arithmetic on absurd input stays defined. */
    static int truncate (float v)
    {
        if (! (v > -1073741824.0f))
            return v < 0.0f ? -1073741824 : 0;
        if (v > 1073741824.0f)
            return 1073741824;
        return int (v);
    }
};

/** Rounded division by 255 of a non-negative integer: (v + ((v + 128) >> 8) + 128) >> 8. */
inline uint32_t div255r (uint32_t v)
{
    return (v + ((v + 128) >> 8) + 128) >> 8;
}
