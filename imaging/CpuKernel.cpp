#include "imaging/CpuKernel.h"

#include "imaging/CpuBlur.h"
#include "imaging/RowParallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

// The loops below are the CPU engine's hot spots: vectorised fully whatever
// the build type's optimisation level.
#pragma GCC optimize ("O3")

namespace
{
/** Taps sharing a row offset, applied together to one source row. */
struct TapRow
{
    int dy = 0;
    std::vector<std::pair<int, float>> taps;   // dx, weight
};

/** sum[i] += weight * in[i]: the one loop all the time goes into. */
void accumulate (float* __restrict sum, const float* __restrict in, float weight, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        sum[i] += weight * in[i];
}
} // namespace

void CpuKernel::addLinearSample (std::vector<CpuKernelTap>& taps, double ox, double oy, double weight)
{
    const double baseX = std::floor (ox), baseY = std::floor (oy);
    const double fx = ox - baseX, fy = oy - baseY;
    const int x0 = (int) baseX, y0 = (int) baseY;
    taps.push_back ({ x0, y0, (float) (weight * (1.0 - fx) * (1.0 - fy)) });
    taps.push_back ({ x0 + 1, y0, (float) (weight * fx * (1.0 - fy)) });
    taps.push_back ({ x0, y0 + 1, (float) (weight * (1.0 - fx) * fy) });
    taps.push_back ({ x0 + 1, y0 + 1, (float) (weight * fx * fy) });
}

std::vector<CpuKernelTap> CpuKernel::gathered (const std::vector<CpuKernelTap>& taps)
{
    std::map<std::pair<int, int>, double> weights;
    for (const auto& t : taps)
        weights[{ t.dy, t.dx }] += t.weight;

    std::vector<CpuKernelTap> result;
    for (const auto& [offset, weight] : weights)
        if (std::abs (weight) > 1.0e-7)
            result.push_back ({ offset.second, offset.first, (float) weight });
    return result;
}

void CpuKernel::apply (const CpuPixels& source, const CpuPixels& result, const std::vector<CpuKernelTap>& kernel)
{
    const int width = source.width, height = source.height, channels = source.channels;
    if (width <= 0 || height <= 0 || source.data == nullptr || result.data == nullptr)
        return;

    // Beyond the picture every tap reads the border: taps further out than
    // the picture is wide or high are gathered at its size, which bounds the
    // work of very long kernels.
    std::map<int, std::map<int, float>> byRow;
    int reach = 0;
    for (const auto& t : kernel)
    {
        const int dx = std::clamp (t.dx, 1 - width, width - 1), dy = std::clamp (t.dy, 1 - height, height - 1);
        byRow[dy][dx] += t.weight;
        reach = std::max (reach, std::abs (dx));
    }
    std::vector<TapRow> rows;
    for (const auto& [dy, taps] : byRow)
        rows.push_back ({ dy, { taps.begin(), taps.end() } });

    const size_t rowValues = source.rowValues();
    const size_t pad = (size_t) reach * (size_t) channels;
    RowParallel::forEachBand (height, source.valueCount() * (2 + kernel.size() / 2), [&] (int first, int end)
    {
        // A source row as floats with reach pixels of border repeated on each side.
        std::vector<float> padded (rowValues + 2 * pad);
        std::vector<float> sum (rowValues);
        float* inner = padded.data() + pad;

        for (int y = first; y < end; ++y)
        {
            std::fill (sum.begin(), sum.end(), 0.0f);

            for (const auto& row : rows)
            {
                const uint8_t* in = source.row (std::clamp (y + row.dy, 0, height - 1));
                for (size_t i = 0; i < rowValues; ++i)
                    inner[i] = (float) in[i];
                for (size_t i = 0; i < pad; ++i)
                {
                    padded[i] = (float) in[i % (size_t) channels];
                    inner[rowValues + i] = (float) in[rowValues - (size_t) channels + i % (size_t) channels];
                }

                for (const auto& [dx, weight] : row.taps)
                    accumulate (sum.data(), inner + (ptrdiff_t) dx * channels, weight, rowValues);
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

    std::vector<uint8_t> scratch (image.valueCount());
    CpuPixels other = image;
    other.data = scratch.data();

    for (const auto& [weights, times] : CpuBlurPlan::gaussianDesignRenders (radius))
    {
        const int reach = (int) weights.size() / 2;
        std::vector<CpuKernelTap> down, along;
        for (int k = 0; k < (int) weights.size(); ++k)
            if (weights[(size_t) k] != 0.0)
            {
                down.push_back ({ 0, k - reach, (float) weights[(size_t) k] });
                along.push_back ({ k - reach, 0, (float) weights[(size_t) k] });
            }

        // An iteration count below 1 renders once.
        for (int i = 0; i < std::max (1, times); ++i)
        {
            apply (image, other, down);
            apply (other, image, along);
        }
    }
}
