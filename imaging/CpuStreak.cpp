#include "imaging/CpuStreak.h"

#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/ScratchBuffers.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace
{
void giveSize (SxImageRgbaBytes& image, int width, int height)
{
    if (image.width != width || image.height != height || image.data == nullptr)
        resize (&image, width, height, resampleNone);
}

CpuPixels pixelsOf (const SxImageRgbaBytes& image)
{
    return { image.data, image.width, image.height, 4 };
}

/** A pixel's four values as one vector: the same operations in every
    lane, done at once (each lane's arithmetic is the scalar one). */
using Pixel = float __attribute__ ((vector_size (16)));

inline Pixel load (const float* p)
{
    Pixel v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void store (float* p, Pixel v)
{
    std::memcpy (p, &v, sizeof (v));
}

inline Pixel loadBytes (const uint8_t* p)
{
    return Pixel { (float) p[0], (float) p[1], (float) p[2], (float) p[3] };
}

/** Rounded and clamped as std::clamp (v + 0.5, 0, 255) would. */
inline void storeBytes (uint8_t* p, Pixel v)
{
    using Int4 = int __attribute__ ((vector_size (16)));
    const Pixel low {}, high { 255.0f, 255.0f, 255.0f, 255.0f };
    v = v + 0.5f;
    v = v < low ? low : (high < v ? high : v);
    const Int4 whole = __builtin_convertvector (v, Int4);
    for (int c = 0; c < 4; ++c)
        p[c] = (uint8_t) whole[c];
}

/** A box along a row of count pixels (four floats each), in place: weight 1
    up to halfWidth pixels from the centre, endWeight one further, sums kept
    running. Only pixels [reach, count - reach) come out right, reach being
    halfWidth + 1. */
void runningBoxAlongRow (float* row, int count, int halfWidth, float endWeight, std::vector<float>& scratch)
{
    const int reach = halfWidth + 1;
    if (count <= 2 * reach)
        return;
    scratch.assign (row, row + (size_t) count * 4);
    const float* in = scratch.data();
    const float norm = 1.0f / ((float) (2 * halfWidth + 1) + 2.0f * endWeight);

    Pixel inner {};
    for (int k = 1; k <= 2 * halfWidth + 1; ++k)
        inner += load (in + (size_t) k * 4);
    Pixel ends = load (in) + load (in + (size_t) (2 * reach) * 4);

    const int last = count - reach - 1;
    for (int x = reach; x <= last; ++x)
    {
        store (row + (size_t) x * 4, (inner + ends * endWeight) * norm);
        // Slide by one pixel: the inner box gains its old right end and
        // loses its left pixel, which becomes the new left end.
        if (x < last)
        {
            const float* first = in + (size_t) (x - reach) * 4;
            const Pixel leaving = load (first + 4);
            inner += load (first + (size_t) (2 * reach) * 4) - leaving;
            ends = leaving + load (first + (size_t) (2 * reach + 1) * 4);
        }
    }
}

/** The long streak of a mostly horizontal direction (|slope| <= 1, rows
    running down): both passes as running boxes of width boxWidth pixels
    along the rows of the picture sheared so that the streak's lines run
    along them, then sheared back. Vertical strips of the picture are
    sheared on their own, so the buffers stay small and both cores get
    work. */
void shearedStreak (const CpuPixels& source, const CpuPixels& result, float slope, float boxWidth)
{
    const int width = source.width, height = source.height;
    // A box past twice the picture's width reads only its repeated border.
    boxWidth = std::min (boxWidth, 2.0f * (float) width + 3.0f);
    const int halfWidth = std::max (0, (int) std::floor ((boxWidth - 1.0f) * 0.5f));
    const float endWeight = std::clamp ((boxWidth - (float) (2 * halfWidth + 1)) * 0.5f, 0.0f, 1.0f);
    const int apron = 2 * (halfWidth + 1);
    constexpr int stripWidth = 256;
    constexpr size_t stripBufferBudget = size_t (256) << 20;
    const int strips = (width + stripWidth - 1) / stripWidth;

    // Each band holds a sheared strip and its first pass (floats): on a
    // machine of many cores, fewer bands than cores keep the memory bounded.
    const int shearedRows = height + (int) std::ceil (std::abs (slope) * (float) stripWidth) + 3;
    const size_t bandBytes = (size_t) shearedRows * (size_t) (stripWidth + 2 * apron) * 4 * sizeof (float) * 2;
    const int bandsInBudget = (int) std::max<size_t> (2, stripBufferBudget / std::max<size_t> (bandBytes, 1));

    RowParallel::forEachBand (strips, source.valueCount() * 16, [&] (int firstStrip, int endStrip)
    {
        // The largest strip's floats, kept between renders.
        const size_t stripFloats = (size_t) (shearedRows + 4) * (size_t) (stripWidth + 2 * apron) * 4;
        const ScratchBuffers::Lease shearedLease (stripFloats * sizeof (float)), firstPassLease (stripFloats * sizeof (float));
        float* const sheared = shearedLease.as<float>();
        float* const firstPass = firstPassLease.as<float>();
        std::vector<float> scratch, columnFraction;
        std::vector<int> columnX, columnRows;
        for (int strip = firstStrip; strip < endStrip; ++strip)
        {
            const int x0 = strip * stripWidth, x1 = std::min (width, x0 + stripWidth);
            const int left = x0 - apron, columns = (x1 - x0) + 2 * apron;
            // Column x is moved up by slope * (x - x0): the line through
            // (x, y) becomes row y - slope * (x - x0) of the sheared strip.
            const float shiftAtEnd = slope * (float) (x1 - 1 - x0);
            const int top = (int) std::floor (std::min (0.0f, -shiftAtEnd)) - 1;
            const int bottom = (int) std::ceil (std::max (0.0f, -shiftAtEnd)) + height + 1;
            const int rows = bottom - top;
            const size_t shearedFloats = (size_t) rows * (size_t) columns * 4;
            assert (shearedFloats <= stripFloats);

            // Each column's shift splits into whole rows and a fraction.
            columnX.resize ((size_t) columns);
            columnRows.resize ((size_t) columns);
            columnFraction.resize ((size_t) columns);
            for (int i = 0; i < columns; ++i)
            {
                const float shift = slope * (float) (left + i - x0);
                columnX[(size_t) i] = std::clamp (left + i, 0, width - 1);
                columnRows[(size_t) i] = (int) std::floor (shift);
                columnFraction[(size_t) i] = shift - std::floor (shift);
            }

            for (int j = 0; j < rows; ++j)
            {
                float* out = sheared + (size_t) j * (size_t) columns * 4;
                for (int i = 0; i < columns; ++i)
                {
                    const int below = j + top + columnRows[(size_t) i];
                    const size_t x = (size_t) columnX[(size_t) i];
                    const float fraction = columnFraction[(size_t) i];
                    const Pixel a = loadBytes (source.row (std::clamp (below, 0, height - 1)) + x * 4);
                    const Pixel b = loadBytes (source.row (std::clamp (below + 1, 0, height - 1)) + x * 4);
                    store (out + (size_t) i * 4, a + (b - a) * fraction);
                }
                runningBoxAlongRow (out, columns, halfWidth, endWeight, scratch);
            }

            // The second pass reads the first beyond the picture as the
            // shader does, at the nearest pixel of its border.
            std::copy_n (sheared, shearedFloats, firstPass);
            for (int j = 0; j < rows; ++j)
            {
                float* out = sheared + (size_t) j * (size_t) columns * 4;
                for (int i = 0; i < columns; ++i)
                {
                    const int x = left + i;
                    const float y = (float) (j + top) + slope * (float) (x - x0);
                    if (x >= 0 && x < width && y >= 0.0f && y <= (float) (height - 1))
                        continue;
                    const int insideX = std::clamp (x, 0, width - 1);
                    const float insideY = std::clamp (y, 0.0f, (float) (height - 1));
                    const float row = insideY - (float) top - slope * (float) (insideX - x0);
                    const float below = std::floor (row);
                    const float fraction = row - below;
                    const int r = std::clamp ((int) below, 0, rows - 2);
                    const float* a = firstPass + ((size_t) r * (size_t) columns + (size_t) (insideX - left)) * 4;
                    const Pixel upper = load (a), lower = load (a + (size_t) columns * 4);
                    store (out + (size_t) i * 4, upper + (lower - upper) * fraction);
                }
                runningBoxAlongRow (out + (size_t) (halfWidth + 1) * 4, columns - 2 * (halfWidth + 1), halfWidth, endWeight, scratch);
            }

            // And back: pixel x reads between two sheared rows.
            const int stripColumns = x1 - x0;
            for (int x = 0; x < stripColumns; ++x)
            {
                const float shift = -slope * (float) x - (float) top;
                columnRows[(size_t) x] = (int) std::floor (shift);
                columnFraction[(size_t) x] = shift - std::floor (shift);
            }

            for (int y = 0; y < height; ++y)
            {
                uint8_t* out = result.row (y) + (size_t) x0 * 4;
                for (int x = 0; x < stripColumns; ++x, out += 4)
                {
                    const int row = std::clamp (y + columnRows[(size_t) x], 0, rows - 2);
                    const float fraction = columnFraction[(size_t) x];
                    const float* a = sheared + ((size_t) row * (size_t) columns + (size_t) (x + apron)) * 4;
                    const Pixel above = load (a), below = load (a + (size_t) columns * 4);
                    storeBytes (out, above + (below - above) * fraction);
                }
            }
        }
    }, bandsInBudget);
}

void transpose (const CpuPixels& from, const CpuPixels& to)
{
    RowParallel::forEachBand (from.width, from.valueCount() * 2, [&] (int first, int end)
    {
        constexpr int block = 32;
        for (int x0 = first; x0 < end; x0 += block)
            for (int y0 = 0; y0 < from.height; y0 += block)
                for (int x = x0; x < std::min (end, x0 + block); ++x)
                    for (int y = y0; y < std::min (from.height, y0 + block); ++y)
                        std::copy_n (from.row (y) + (size_t) x * 4, 4, to.row (x) + (size_t) y * 4);
    });
}
} // namespace

std::vector<CpuLinearSample> CpuStreak::passSamples (float length, double angle)
{
    // The shader's length is written with two decimals; each pass covers
    // half of it with at least one interval, samples at most a pixel apart.
    const float streakLength = (float) (std::round (std::max (0.0f, length) * 100.0) / 100.0);
    const float passLength = streakLength * 0.5f;
    const int intervals = (int) passLength + 1;

    // The shader's direction (cos, -sin) in pixels with rows running down,
    // its angle given as a float.
    const float a = (float) angle;
    const float alongX = std::cos (a), alongY = -std::sin (a);
    const float stepX = alongX * (passLength / (float) intervals), stepY = alongY * (passLength / (float) intervals);
    const float firstX = -alongX * (passLength * 0.5f), firstY = -alongY * (passLength * 0.5f);

    std::vector<CpuLinearSample> samples;
    for (int i = 0; i <= intervals; ++i)
        samples.push_back ({ firstX + stepX * (float) i, firstY + stepY * (float) i,
                             (float) (((i == 0 || i == intervals) ? 0.5 : 1.0) / intervals) });
    return samples;
}

void CpuStreak::runningStreak (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, float passLength, double angle)
{
    if (source.isEmpty() || source.data == nullptr)
        return;
    giveSize (result, source.width, source.height);

    const float a = (float) angle;
    const float alongX = std::cos (a), alongY = -std::sin (a);
    if (std::abs (alongX) >= std::abs (alongY))
    {
        shearedStreak (pixelsOf (source), pixelsOf (result), alongY / alongX, passLength * std::abs (alongX));
        return;
    }

    // A mostly vertical streak runs along the rows of the turned picture.
    const ScratchBuffers::Lease turnedSource (source.byteCount()), turnedResult (source.byteCount());
    const CpuPixels from { turnedSource.data(), source.height, source.width, 4 };
    const CpuPixels to { turnedResult.data(), source.height, source.width, 4 };
    transpose (pixelsOf (source), from);
    shearedStreak (from, to, alongX / alongY, passLength * std::abs (alongY));
    transpose (to, pixelsOf (result));
}

void CpuStreak::streak (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, float length, double angle)
{
    if (source.isEmpty() || source.data == nullptr)
        return;

    const float passLength = (float) (std::round (std::max (0.0f, length) * 100.0) / 100.0) * 0.5f;
    if (passLength >= longPass)
    {
        runningStreak (source, result, passLength, angle);
        return;
    }

    // Both passes apply the same kernel, each stored in 8 bits.
    const auto kernel = passSamples (length, angle);
    // Kept between calls: a fresh buffer of this size costs its page faults.
    const ScratchBuffers::Lease firstPass (source.byteCount());
    const CpuPixels between { firstPass.data(), source.width, source.height, 4 };
    giveSize (result, source.width, source.height);
    CpuKernel::apply (pixelsOf (source), between, kernel);
    CpuKernel::apply (between, pixelsOf (result), kernel);
}
