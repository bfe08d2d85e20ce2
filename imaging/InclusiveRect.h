#pragma once

/** A rectangle of pixel positions whose right and bottom edges belong to it, so
    its width is right - left + 1. The sides are floats because callers derive
    rectangles from scaled and fractional positions; operations truncate them
    toward zero where they need whole pixels. */
struct InclusiveRect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = -1.0f;
    float bottom = -1.0f;

    static constexpr float unsetLow = 50000.0f;
    static constexpr float unsetHigh = -50000.0f;

    /** The "not set" marker (left = top = 50000, right = bottom = -50000). Each
        user decides whether it means the whole image or nothing yet; to the
        pixel operations it is an empty rectangle. */
    static constexpr InclusiveRect unset() { return { unsetLow, unsetLow, unsetHigh, unsetHigh }; }

    constexpr bool isUnset() const
    {
        return left == unsetLow && top == unsetLow && right == unsetHigh && bottom == unsetHigh;
    }

    /** The whole of a width by height image: (0, 0, width - 1, height - 1). */
    static constexpr InclusiveRect wholeImage (int width, int height)
    {
        return { 0.0f, 0.0f, float (width - 1), float (height - 1) };
    }

    /** int(right - left + 1), computed in float; 0 for a side that is not a number. */
    int truncatedWidth() const { return truncateSpan (right - left + 1.0f); }
    int truncatedHeight() const { return truncateSpan (bottom - top + 1.0f); }

private:
    static int truncateSpan (float span)
    {
        // Keeps the conversion defined for absurd or NaN sides.
        if (! (span > -1.0e9f))
            return span < 0.0f ? -1000000000 : 0;
        if (span > 1.0e9f)
            return 1000000000;
        return int (span);
    }
};
