#pragma once

#include <cstddef>
#include <functional>
#include <limits>

/** Splits the rows of a pixel operation into contiguous bands and runs them on
    up to one thread per processor this process may run on (the caller works
    one band itself). Small jobs run on the calling thread only, because starting
    threads costs more than they would save. Each band must touch rows of its
    own, so the result does not depend on how the rows were split. */
class RowParallel
{
public:
    /** Below this many bytes read plus written a job stays on one thread. */
    static constexpr size_t minimumBytesPerThread = size_t (1) << 20;

    /** The processors this process may run on (its affinity mask, which
        taskset, containers and batch systems narrow; at least 1). */
    static int coreCount();

    /** How many threads a job of rows rows touching bytesTouched bytes gets. */
    static int threadCountFor (int rows, size_t bytesTouched);

    /** Calls band (firstRow, endRow) for bands covering [0, rows), on at
        most maxThreads threads (for bands that each need a large buffer of
        their own). */
    static void forEachBand (int rows, size_t bytesTouched, const std::function<void (int, int)>& band,
                             int maxThreads = std::numeric_limits<int>::max());
};
