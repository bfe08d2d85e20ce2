#pragma once

// Pictures and look comparisons shared by the image-operation and effect
// tests: a synthetic photo with what the effect reacts to, and how far one
// rendering's look is from another's.

#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>

namespace quillet::test
{
struct ReleaseEffectBuffer
{
    void operator() (SxSmartPtr* buffer) const
    {
        if (buffer != nullptr)
            buffer->release();
    }
};
using EffectBuffer = std::unique_ptr<SxImageRgbaBytes, ReleaseEffectBuffer>;

/** An opaque picture with what the effect reacts to: a colour gradient, a
    disc with a hard rim, thin diagonal lines and a checker patch. The same
    bytes on every machine (integer arithmetic only). */
inline EffectBuffer makeSyntheticPhoto (int width, int height)
{
    EffectBuffer photo (new SxImageRgbaBytes (width, height));
    const int cx = width * 2 / 5, cy = height / 2, radius = std::min (width, height) / 4;

    for (int y = 0; y < height; ++y)
    {
        uint8_t* p = photo->getLine (y);
        for (int x = 0; x < width; ++x, p += 4)
        {
            int r = 40 + 160 * x / std::max (width - 1, 1);
            int g = 60 + 120 * y / std::max (height - 1, 1);
            int b = 170 - 100 * x / std::max (width - 1, 1);

            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= radius * radius)
            {
                r = 230; g = 200; b = 60;
            }
            if ((x + 2 * y) % 23 < 2)
            {
                r /= 3; g /= 3; b /= 3;
            }
            if (x > width * 3 / 4 && y < height / 3 && ((x / 6 + y / 6) % 2) == 0)
            {
                r = 250; g = 250; b = 250;
            }

            p[0] = 255;
            p[1] = (uint8_t) r;
            p[2] = (uint8_t) g;
            p[3] = (uint8_t) b;
        }
    }
    return photo;
}

/** How far one rendering's look is from another's: the largest of the
    colour channels' mean absolute differences (levels) and the share of
    colour values that differ by at most 8 levels. */
struct LookDifference
{
    double meanAbsolute = 0.0;
    double withinEight = 1.0;

    bool withinBound() const { return meanAbsolute <= 1.0 && withinEight >= 0.995; }
};

inline LookDifference lookDifference (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    LookDifference d;
    if (a.width != b.width || a.height != b.height || a.isEmpty())
        return { 255.0, 0.0 };

    double sums[4] = {};
    size_t within = 0;
    const size_t pixels = (size_t) a.width * (size_t) a.height;
    for (size_t i = 0; i < pixels; ++i)
        for (size_t c = 1; c < 4; ++c)
        {
            const int diff = std::abs ((int) a.data[i * 4 + c] - (int) b.data[i * 4 + c]);
            sums[c] += diff;
            within += diff <= 8 ? 1 : 0;
        }
    for (int c = 1; c < 4; ++c)
        d.meanAbsolute = std::max (d.meanAbsolute, sums[c] / (double) pixels);
    d.withinEight = (double) within / (3.0 * (double) pixels);
    return d;
}

inline std::ostream& operator<< (std::ostream& os, const LookDifference& d)
{
    return os << "mean " << d.meanAbsolute << " levels, " << d.withinEight * 100.0 << " % within 8";
}

} // namespace quillet::test
