#include "imaging/RowParallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
/** One call's bands: whoever takes an index runs that band. */
struct Job
{
    const std::function<void (int, int)>* band = nullptr;
    int rows = 0;
    int bands = 0;
    std::atomic<int> next { 0 };
    int finished = 0;   // bands done; under the pool's lock
    int visitors = 0;   // workers holding the job; under the pool's lock

    int bandStart (int index) const { return int ((long long) rows * index / bands); }

    /** Runs one band not yet taken; false when none is left. */
    bool runOne()
    {
        const int index = next.fetch_add (1);
        if (index >= bands)
            return false;
        (*band) (bandStart (index), bandStart (index + 1));
        return true;
    }
};

/** Workers started once, on the first job that needs them, and kept for the
    life of the process: starting threads for every call cost their start
    and the fresh stacks' page faults, and their buffers (thread_local) stay
    warm. Callers run their own bands too, so a call made from inside a band
    finishes even when every worker is busy. */
class WorkerPool
{
public:
    static WorkerPool& instance()
    {
        // Never destroyed: workers may still be waiting when statics go.
        static auto* pool = new WorkerPool (RowParallel::coreCount() - 1);
        return *pool;
    }

    bool hasWorkers() const { return ! workers.empty(); }

    void run (Job& job)
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            pending.push_back (&job);
        }
        // The caller runs bands itself; wake only as many workers as are left.
        for (int i = 1; i < job.bands; ++i)
            wake.notify_one();

        int ran = 0;
        while (job.runOne())
            ++ran;

        std::unique_lock<std::mutex> hold (lock);
        removePending (job);
        job.finished += ran;
        // A worker that took the job late may still be looking at it.
        done.wait (hold, [&job] { return job.finished >= job.bands && job.visitors == 0; });
    }

private:
    explicit WorkerPool (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            try
            {
                workers.emplace_back ([this] { work(); });
            }
            catch (const std::system_error&)
            {
                // No more threads to be had: the callers work the bands.
                break;
            }
        }
    }

    void removePending (Job& job)
    {
        pending.erase (std::remove (pending.begin(), pending.end(), &job), pending.end());
    }

    void work()
    {
        std::unique_lock<std::mutex> hold (lock);
        for (;;)
        {
            wake.wait (hold, [this] { return ! pending.empty(); });
            Job* job = pending.front();
            ++job->visitors;
            hold.unlock();
            int ran = 0;
            while (job->runOne())
                ++ran;
            hold.lock();
            // The caller waits for these counts, so the job lives until then.
            removePending (*job);
            job->finished += ran;
            if (--job->visitors == 0 && job->finished >= job->bands)
                done.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable wake, done;
    std::deque<Job*> pending;
    std::vector<std::thread> workers;
};
} // namespace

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
    if (threads <= 1 || ! WorkerPool::instance().hasWorkers())
    {
        band (0, rows);
        return;
    }

    // The bands are the same whoever runs them, so the result does not
    // depend on how many workers join in.
    Job job;
    job.band = &band;
    job.rows = rows;
    job.bands = threads;
    WorkerPool::instance().run (job);
}
