#include "imaging/CpuKernel.h"

#include "imaging/CpuBlur.h"
#include "imaging/RowParallel.h"
#include "imaging/ScratchBuffers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

// The loops below are the CPU engine's hot spots: vectorised fully whatever
// the build type's optimisation level.
#pragma GCC optimize ("O3")

namespace
{
/** A sample as the rasteriser takes it: the pixel and row it starts from,
    the 8-bit fractions towards the next ones, and its weight. */
struct FixedSample
{
    int x = 0;
    int y = 0;
    int fractionX = 0;   // 0 .. 255
    int fractionY = 0;
    float weight = 0.0f;
};

/** v0 + (v1 - v0) * fraction / 256, rounded to a whole level, in 16 bits:
    v0 * (256 - fraction) + v1 * fraction + 128 is at most 65408 for 8-bit
    values, and its floor over 256 equals v0 plus the floor of
    ((v1 - v0) * fraction + 128) / 256. Sixteen-bit lanes vectorise twice
    as wide as 32-bit ones. */
inline uint16_t lerp8 (uint16_t v0, uint16_t v1, uint16_t keep, uint16_t fraction)
{
    return (uint16_t) ((uint16_t) ((uint16_t) (v0 * keep) + (uint16_t) (v1 * fraction) + 128u) >> 8);
}

// sum[i] += weight * sample, along one row; a and b are the two rows the
// sample reads, already shifted to its first pixel. Built for AVX2 as well,
// chosen at run time where the processor has it. The sums are taken in the
// same order and precision whichever path runs, so results do not depend
// on the processor. ThreadSanitizer instruments the resolver that picks the
// path, and the loader runs it before the sanitizer has started, so such
// builds keep to the default path.
#if defined(__SANITIZE_THREAD__)
#define QUILLET_KERNEL_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUILLET_KERNEL_CLONES
#endif
#endif
#ifndef QUILLET_KERNEL_CLONES
#define QUILLET_KERNEL_CLONES __attribute__ ((target_clones ("avx2", "default")))
#endif

QUILLET_KERNEL_CLONES
void accumulatePlain (float* __restrict sum, const uint16_t* __restrict a, float weight, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        sum[i] += weight * (float) a[i];
}

/** Between pixels of one row. */
QUILLET_KERNEL_CLONES
void accumulateAlong (float* __restrict sum, const uint16_t* __restrict a, size_t step, uint16_t fraction, float weight,
                      size_t count)
{
    const auto keep = (uint16_t) (256 - fraction);
    for (size_t i = 0; i < count; ++i)
        sum[i] += weight * (float) lerp8 (a[i], a[i + step], keep, fraction);
}

/** Between two rows, on whole pixels (the pixel's own interpolation
    along the row returns it unchanged). */
QUILLET_KERNEL_CLONES
void accumulateBetweenRows (float* __restrict sum, const uint16_t* __restrict a, const uint16_t* __restrict b,
                            uint16_t fraction, float weight, size_t count)
{
    const auto keep = (uint16_t) (256 - fraction);
    for (size_t i = 0; i < count; ++i)
        sum[i] += weight * (float) lerp8 (a[i], b[i], keep, fraction);
}

/** One row interpolated between pixels (the first step of a sample
    between pixels and rows; kept, as the next row of output reads it
    again). */
QUILLET_KERNEL_CLONES
void interpolateAlong (uint16_t* __restrict out, const uint16_t* __restrict a, size_t step, uint16_t fraction, size_t count)
{
    const auto keep = (uint16_t) (256 - fraction);
    for (size_t i = 0; i < count; ++i)
        out[i] = lerp8 (a[i], a[i + step], keep, fraction);
}

QUILLET_KERNEL_CLONES
void roundToBytes (uint8_t* __restrict out, const float* __restrict sum, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = (uint8_t) std::clamp (sum[i] + 0.5f, 0.0f, 255.0f);
}
} // namespace

void CpuKernel::apply (const CpuPixels& source, const CpuPixels& result, const std::vector<CpuLinearSample>& kernel)
{
    const int width = source.width, height = source.height, channels = source.channels;
    if (width <= 0 || height <= 0 || source.data == nullptr || result.data == nullptr)
        return;

    // The rasteriser's fixed point: offsets in 1/256 pixel. Beyond the
    // picture every sample reads the border: samples further out than the
    // picture is wide or high are moved to its size, which bounds the rows
    // and padding very long kernels need.
    std::map<std::tuple<int, int, int, int>, float> gathered;
    for (const auto& k : kernel)
    {
        // An offset that is not a number reads the pixel itself.
        const double limitX = width + 1.0, limitY = height + 1.0;
        const double ox = std::isfinite (k.ox) ? std::clamp (k.ox, -limitX, limitX) : 0.0;
        const double oy = std::isfinite (k.oy) ? std::clamp (k.oy, -limitY, limitY) : 0.0;
        const auto fx = (long long) std::floor (ox * 256.0 + 0.5);
        const auto fy = (long long) std::floor (oy * 256.0 + 0.5);
        const int x = (int) (fx >> 8), y = (int) (fy >> 8);
        gathered[{ y, x, (int) (fx & 255), (int) (fy & 255) }] += k.weight;
    }

    std::vector<FixedSample> samples;
    int reach = 1;
    int top = 0, bottom = 0;
    for (const auto& [key, weight] : gathered)
    {
        const auto [y, x, fractionX, fractionY] = key;
        samples.push_back ({ x, y, fractionX, fractionY, weight });
        reach = std::max ({ reach, std::abs (x), std::abs (x + 1) });
        top = std::min (top, y);
        bottom = std::max (bottom, y + 1);
    }

    const size_t rowValues = source.rowValues();
    const size_t pad = (size_t) reach * (size_t) channels;
    const size_t paddedValues = rowValues + 2 * pad;
    const int rowCount = bottom - top + 1;
    const size_t step = (size_t) channels;
    constexpr size_t chunkValues = 1024;

    RowParallel::forEachBand (height, source.valueCount() * (2 + samples.size() / 2), [&] (int first, int end)
    {
        // The source rows y + top .. y + bottom, reach pixels of border
        // repeated on each side, kept in a ring as y moves down.
        const ScratchBuffers::Lease rowsLease ((size_t) rowCount * paddedValues * sizeof (uint16_t));
        uint16_t* const rows = rowsLease.as<uint16_t>();
        std::vector<int> loadedRow ((size_t) rowCount, std::numeric_limits<int>::min());
        std::vector<float> sum (std::min (rowValues, chunkValues));

        // Samples between pixels and rows: each row's interpolation along
        // it, kept for the two rows the sample reads (the lower one is the
        // next output row's upper one).
        const ScratchBuffers::Lease alongLease (samples.size() * 2 * rowValues * sizeof (uint16_t));
        uint16_t* const along = alongLease.as<uint16_t>();
        std::vector<int> alongRow (samples.size() * 2, std::numeric_limits<int>::min());

        auto rowAt = [&] (int sourceRow) -> const uint16_t*
        {
            const int slot = ((sourceRow % rowCount) + rowCount) % rowCount;
            uint16_t* values = rows + (size_t) slot * paddedValues;
            if (loadedRow[(size_t) slot] != sourceRow)
            {
                loadedRow[(size_t) slot] = sourceRow;
                const uint8_t* in = source.row (std::clamp (sourceRow, 0, height - 1));
                uint16_t* inner = values + pad;
                for (size_t i = 0; i < rowValues; ++i)
                    inner[i] = in[i];
                for (size_t i = 0; i < pad; ++i)
                {
                    values[i] = in[i % step];
                    inner[rowValues + i] = in[rowValues - step + i % step];
                }
            }
            return values + pad;
        };

        auto alongAt = [&] (size_t sampleIndex, int sourceRow) -> const uint16_t*
        {
            const size_t slot = sampleIndex * 2 + (size_t) (sourceRow & 1);
            uint16_t* values = along + slot * rowValues;
            if (alongRow[slot] != sourceRow)
            {
                alongRow[slot] = sourceRow;
                const auto& s = samples[sampleIndex];
                interpolateAlong (values, rowAt (sourceRow) + (ptrdiff_t) s.x * channels, step, (uint16_t) s.fractionX, rowValues);
            }
            return values;
        };

        for (int y = first; y < end; ++y)
        {
            // A stretch of the row at a time, so the sums stay in the
            // nearest cache while every sample adds to them.
            for (size_t from = 0; from < rowValues; from += chunkValues)
            {
                const size_t count = std::min (chunkValues, rowValues - from);
                std::fill (sum.begin(), sum.begin() + (ptrdiff_t) count, 0.0f);
                for (size_t k = 0; k < samples.size(); ++k)
                {
                    const auto& s = samples[k];
                    const ptrdiff_t shift = (ptrdiff_t) s.x * channels + (ptrdiff_t) from;
                    if (s.fractionY == 0)
                    {
                        const uint16_t* a = rowAt (y + s.y) + shift;
                        if (s.fractionX == 0)
                            accumulatePlain (sum.data(), a, s.weight, count);
                        else
                            accumulateAlong (sum.data(), a, step, (uint16_t) s.fractionX, s.weight, count);
                    }
                    else if (s.fractionX == 0)
                    {
                        const uint16_t* a = rowAt (y + s.y) + shift;
                        const uint16_t* b = rowAt (y + s.y + 1) + shift;
                        accumulateBetweenRows (sum.data(), a, b, (uint16_t) s.fractionY, s.weight, count);
                    }
                    else
                    {
                        const uint16_t* a = alongAt (k, y + s.y) + from;
                        const uint16_t* b = alongAt (k, y + s.y + 1) + from;
                        accumulateBetweenRows (sum.data(), a, b, (uint16_t) s.fractionY, s.weight, count);
                    }
                }
                roundToBytes (result.row (y) + from, sum.data(), count);
            }
        }
    });
}

void CpuKernel::gaussianDesignBlur (const CpuPixels& image, float radius)
{
    if (image.width <= 0 || image.height <= 0 || image.data == nullptr)
        return;

    // A fresh buffer of this size would cost its page faults.
    const ScratchBuffers::Lease scratch (image.valueCount());
    CpuPixels other = image;
    other.data = scratch.data();

    for (const auto& [samples, times] : CpuBlurPlan::gaussianDesignSamples (radius))
    {
        std::vector<CpuLinearSample> down, along;
        for (const auto& [offset, weight] : samples)
        {
            down.push_back ({ 0.0, offset, (float) weight });
            along.push_back ({ offset, 0.0, (float) weight });
        }

        // An iteration count below 1 renders once.
        for (int i = 0; i < std::max (1, times); ++i)
        {
            apply (image, other, down);
            apply (other, image, along);
        }
    }
}
