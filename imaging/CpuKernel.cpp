#include "imaging/CpuKernel.h"

#include "imaging/CpuBlur.h"
#include "imaging/RowParallel.h"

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

/** v0 + (v1 - v0) * fraction / 256, rounded to a whole level. */
inline int lerp8 (int v0, int v1, int fraction)
{
    return v0 + (((v1 - v0) * fraction + 128) >> 8);
}

/** sum[i] += weight * sample, along one row: a and b the two rows the
    sample reads (b unused when fractionY is 0), already shifted to the
    sample's first pixel. Built for AVX2 as well (its 32-bit multiplies
    vectorise), chosen at run time where the processor has it. */
__attribute__ ((target_clones ("avx2", "default")))
void accumulate (float* __restrict sum, const int* __restrict a, const int* __restrict b, int step, int fractionX,
                 int fractionY, float weight, size_t count)
{
    if (fractionX == 0 && fractionY == 0)
    {
        for (size_t i = 0; i < count; ++i)
            sum[i] += weight * (float) a[i];
        return;
    }
    if (fractionY == 0)
    {
        for (size_t i = 0; i < count; ++i)
            sum[i] += weight * (float) lerp8 (a[i], a[i + (size_t) step], fractionX);
        return;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const int top = lerp8 (a[i], a[i + (size_t) step], fractionX);
        const int bottom = lerp8 (b[i], b[i + (size_t) step], fractionX);
        sum[i] += weight * (float) lerp8 (top, bottom, fractionY);
    }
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

    RowParallel::forEachBand (height, source.valueCount() * (2 + samples.size() / 2), [&] (int first, int end)
    {
        // The source rows y + top .. y + bottom as integers, reach pixels of
        // border repeated on each side, kept in a ring as y moves down.
        std::vector<int> rows ((size_t) rowCount * paddedValues);
        std::vector<int> loadedRow ((size_t) rowCount, std::numeric_limits<int>::min());
        std::vector<float> sum (rowValues);

        auto rowAt = [&] (int sourceRow) -> const int*
        {
            const int slot = ((sourceRow % rowCount) + rowCount) % rowCount;
            int* values = rows.data() + (size_t) slot * paddedValues;
            if (loadedRow[(size_t) slot] != sourceRow)
            {
                loadedRow[(size_t) slot] = sourceRow;
                const uint8_t* in = source.row (std::clamp (sourceRow, 0, height - 1));
                int* inner = values + pad;
                for (size_t i = 0; i < rowValues; ++i)
                    inner[i] = in[i];
                for (size_t i = 0; i < pad; ++i)
                {
                    values[i] = in[i % (size_t) channels];
                    inner[rowValues + i] = in[rowValues - (size_t) channels + i % (size_t) channels];
                }
            }
            return values + pad;
        };

        for (int y = first; y < end; ++y)
        {
            std::fill (sum.begin(), sum.end(), 0.0f);
            for (const auto& s : samples)
            {
                const int* a = rowAt (y + s.y) + (ptrdiff_t) s.x * channels;
                const int* b = s.fractionY != 0 ? rowAt (y + s.y + 1) + (ptrdiff_t) s.x * channels : a;
                accumulate (sum.data(), a, b, channels, s.fractionX, s.fractionY, s.weight, rowValues);
            }

            uint8_t* out = result.row (y);
            for (size_t i = 0; i < rowValues; ++i)
                out[i] = (uint8_t) std::clamp (sum[i] + 0.5f, 0.0f, 255.0f);
        }
    });
}

void CpuKernel::gaussianDesignBlur (const CpuPixels& image, float radius)
{
    if (image.width <= 0 || image.height <= 0 || image.data == nullptr)
        return;

    // Kept between calls: a fresh buffer of this size costs its page faults.
    thread_local std::vector<uint8_t> scratch;
    scratch.resize (image.valueCount());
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
