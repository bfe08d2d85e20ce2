#include "imaging/RowParallel.h"

#include <algorithm>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

int RowParallel::coreCount()
{
    // Read once: more threads than processors only take turns, and each
    // costs its start.
    static const int count = []
    {
        cpu_set_t allowed;
        CPU_ZERO (&allowed);
        if (sched_getaffinity (0, sizeof (allowed), &allowed) == 0 && CPU_COUNT (&allowed) > 0)
            return CPU_COUNT (&allowed);
        return (int) std::max (1u, std::thread::hardware_concurrency());
    }();
    return count;
}

int RowParallel::threadCountFor (int rows, size_t bytesTouched)
{
    const auto cores = (unsigned) coreCount();
    const size_t bySize = bytesTouched / minimumBytesPerThread;
    const size_t count = std::min ({ size_t (cores), bySize, size_t (std::max (rows, 0)) });
    return int (std::max<size_t> (count, 1));
}

void RowParallel::forEachBand (int rows, size_t bytesTouched, const std::function<void (int, int)>& band, int maxThreads)
{
    if (rows <= 0)
        return;
    const int threads = std::clamp (threadCountFor (rows, bytesTouched), 1, std::max (1, maxThreads));
    if (threads <= 1)
    {
        band (0, rows);
        return;
    }

    auto bandStart = [rows, threads] (int index) { return int ((long long) rows * index / threads); };

    std::vector<std::thread> helpers;
    helpers.reserve ((size_t) threads - 1);
    int firstOnCaller = threads;
    for (int i = 1; i < threads; ++i)
    {
        try
        {
            helpers.emplace_back (band, bandStart (i), bandStart (i + 1));
        }
        catch (const std::system_error&)
        {
            // No thread to be had: the caller works the remaining bands itself.
            firstOnCaller = i;
            break;
        }
    }

    band (bandStart (0), bandStart (1));
    for (int i = firstOnCaller; i < threads; ++i)
        band (bandStart (i), bandStart (i + 1));
    for (auto& helper : helpers)
        helper.join();
}
