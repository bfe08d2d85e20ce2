// The CPU engine's sampling kernel against the arithmetic it promises: each
// linear sample filtered as the software rasteriser filters 8-bit textures
// (fraction in 8 bits, each interpolation rounded to a whole level, the
// border repeated), the weighted samples summed in the order of their
// positions and the sum rounded. The kernel takes its own shortcuts (16-bit
// lanes, samples on whole rows or pixels, rows interpolated once and used
// twice, the row in stretches, bands on several threads); none may change
// a single byte. Also the threads the row splitter may use.

#include "imaging/CpuKernel.h"
#include "imaging/RowParallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <sched.h>
#include <set>
#include <thread>
#include <tuple>

namespace
{
/** The rasteriser's interpolation, as the shader path rounds it. */
int lerp8 (int v0, int v1, int fraction)
{
    return v0 + (((v1 - v0) * fraction + 128) >> 8);
}

/** The kernel computed value by value, straight from its definition. */
std::vector<uint8_t> reference (const std::vector<uint8_t>& source, int width, int height, int channels,
                                const std::vector<CpuLinearSample>& kernel)
{
    // Positions in 1/256 pixel; samples at one position act as one.
    std::map<std::tuple<int, int, int, int>, float> samples;
    for (const auto& k : kernel)
    {
        const auto fx = (long long) std::floor (k.ox * 256.0 + 0.5);
        const auto fy = (long long) std::floor (k.oy * 256.0 + 0.5);
        samples[{ (int) (fy >> 8), (int) (fx >> 8), (int) (fx & 255), (int) (fy & 255) }] += k.weight;
    }

    auto at = [&] (int x, int y, int c)
    {
        x = std::clamp (x, 0, width - 1);
        y = std::clamp (y, 0, height - 1);
        return (int) source[((size_t) y * (size_t) width + (size_t) x) * (size_t) channels + (size_t) c];
    };

    std::vector<uint8_t> out (source.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                float sum = 0.0f;
                for (const auto& [position, weight] : samples)
                {
                    const auto [sy, sx, fx, fy] = position;
                    const int top = lerp8 (at (x + sx, y + sy, c), at (x + sx + 1, y + sy, c), fx);
                    const int bottom = lerp8 (at (x + sx, y + sy + 1, c), at (x + sx + 1, y + sy + 1, c), fx);
                    sum += weight * (float) lerp8 (top, bottom, fy);
                }
                out[((size_t) y * (size_t) width + (size_t) x) * (size_t) channels + (size_t) c]
                    = (uint8_t) std::clamp (sum + 0.5f, 0.0f, 255.0f);
            }
    return out;
}

struct KernelCase
{
    const char* name;
    int width;
    int height;
    int channels;
    std::vector<CpuLinearSample> kernel;
};

void PrintTo (const KernelCase& c, std::ostream* out)
{
    *out << c.name;
}

class CpuKernelSamples : public ::testing::TestWithParam<KernelCase>
{
};

TEST_P (CpuKernelSamples, GiveTheRasterisersBytes)
{
    const auto& c = GetParam();
    std::mt19937 random (12345);
    std::vector<uint8_t> source ((size_t) c.width * (size_t) c.height * (size_t) c.channels);
    // Hard edges and the extremes: where a wrong rounding or an overflow of
    // the 16-bit lanes would show.
    for (auto& v : source)
    {
        const auto r = random() % 8;
        v = r == 0 ? 0 : r == 1 ? 255 : (uint8_t) (random() & 255);
    }

    std::vector<uint8_t> result (source.size(), 77);
    const CpuPixels from { source.data(), c.width, c.height, c.channels };
    const CpuPixels to { result.data(), c.width, c.height, c.channels };
    CpuKernel::apply (from, to, c.kernel);

    const auto expected = reference (source, c.width, c.height, c.channels, c.kernel);
    size_t differing = 0, first = result.size();
    for (size_t i = 0; i < result.size(); ++i)
        if (result[i] != expected[i])
        {
            ++differing;
            first = std::min (first, i);
        }
    EXPECT_EQ (differing, 0u) << "first at value " << first << ": " << (int) result[first] << " instead of "
                              << (int) expected[first];
}

/** A streak-like line of samples: both fractions at once, most of them. */
std::vector<CpuLinearSample> line (double length, double angle)
{
    std::vector<CpuLinearSample> samples;
    const int intervals = (int) (length * 0.5) + 1;
    for (int i = 0; i <= intervals; ++i)
    {
        const double t = (double) i / intervals - 0.5;
        samples.push_back ({ std::cos (angle) * length * 0.5 * t, -std::sin (angle) * length * 0.5 * t,
                             (float) (((i == 0 || i == intervals) ? 0.5 : 1.0) / intervals) });
    }
    return samples;
}

INSTANTIATE_TEST_SUITE_P (Kinds, CpuKernelSamples, ::testing::Values (
    KernelCase { "WholePixels", 37, 23, 4, { { 0, 0, 0.5f }, { -1, 0, 0.25f }, { 2, -1, 0.25f } } },
    KernelCase { "AlongTheRow", 41, 17, 3, { { -1.5, 0, 0.4f }, { 0, 0, 0.2f }, { 1.5, 0, 0.4f } } },
    KernelCase { "DownTheColumn", 19, 44, 1, { { 0, -3.3, 0.3f }, { 0, 0, 0.4f }, { 0, 3.3, 0.3f } } },
    KernelCase { "BetweenPixelsAndRows", 33, 29, 4, line (11.0, 0.7) },
    KernelCase { "SteepLine", 21, 35, 4, line (17.0, -1.2) },
    // Wider than a stretch of the row (1024 values), odd channel count.
    KernelCase { "RowInStretches", 700, 9, 3, line (9.0, 0.3) },
    KernelCase { "OnePixel", 1, 1, 4, line (7.0, 0.4) },
    KernelCase { "OneRow", 53, 1, 4, line (13.0, 2.0) },
    KernelCase { "OneColumn", 1, 61, 2, line (13.0, 2.0) },
    // Reaching past the picture on every side.
    KernelCase { "FarBeyondTheBorder", 6, 5, 4, { { -9.75, 7.25, 0.5f }, { 8.5, -6.125, 0.5f } } },
    // Two samples at one position act as one of their summed weight.
    KernelCase { "SamePositionTwice", 15, 14, 4, { { 0.5, 0.5, 0.3f }, { 0.5, 0.5, 0.3f }, { -0.5, 0, 0.4f } } },
    // Tall enough that the rows are split over several threads.
    KernelCase { "ManyRows", 64, 4099, 4, line (9.0, 0.9) }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (RowParallel, UsesOnlyTheProcessorsItMayRunOnAndCoversEveryRowOnce)
{
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    ASSERT_EQ (sched_getaffinity (0, sizeof (allowed), &allowed), 0);
    EXPECT_EQ (RowParallel::coreCount(), CPU_COUNT (&allowed));

    const size_t large = size_t (1) << 30;
    EXPECT_LE (RowParallel::threadCountFor (1000, large), RowParallel::coreCount());
    EXPECT_EQ (RowParallel::threadCountFor (1000, 10), 1) << "small jobs stay on the caller";
    EXPECT_EQ (RowParallel::threadCountFor (3, large), std::min (3, RowParallel::coreCount()));

    for (const int maxThreads : { 1, 2, 64 })
    {
        std::vector<std::atomic<int>> visits (5003);
        std::set<std::thread::id> threads;
        std::mutex guard;
        RowParallel::forEachBand ((int) visits.size(), large, [&] (int first, int end)
        {
            for (int y = first; y < end; ++y)
                ++visits[(size_t) y];
            const std::lock_guard<std::mutex> lock (guard);
            threads.insert (std::this_thread::get_id());
        }, maxThreads);

        EXPECT_TRUE (std::all_of (visits.begin(), visits.end(), [] (const auto& v) { return v.load() == 1; })) << maxThreads;
        EXPECT_LE ((int) threads.size(), std::min (maxThreads, RowParallel::coreCount()));
        if (maxThreads == 1)
            EXPECT_EQ (*threads.begin(), std::this_thread::get_id());
    }
}
TEST (RowParallel, BandsStartedInsideBandsAndFromSeveralThreadsAtOnceAllFinish)
{
    // The workers are shared: callers run their own bands too, so nested
    // jobs and jobs of several callers never wait on each other.
    const size_t large = size_t (1) << 30;
    constexpr int outerRows = 37, innerRows = 501, callers = 3;
    std::vector<std::atomic<int>> visits ((size_t) (callers * outerRows * innerRows));
    std::vector<std::thread> threads;
    for (int c = 0; c < callers; ++c)
        threads.emplace_back ([&, c]
        {
            for (int repeat = 0; repeat < 20; ++repeat)
                RowParallel::forEachBand (outerRows, large, [&] (int first, int end)
                {
                    for (int y = first; y < end; ++y)
                        RowParallel::forEachBand (innerRows, large, [&] (int innerFirst, int innerEnd)
                        {
                            for (int x = innerFirst; x < innerEnd; ++x)
                                ++visits[((size_t) c * outerRows + (size_t) y) * innerRows + (size_t) x];
                        });
                });
        });
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE (std::all_of (visits.begin(), visits.end(), [] (const auto& v) { return v.load() == 20; }));
}
} // namespace
