/*
 * Passes jobs from callers to one worker thread through a deque guarded by lock, with changed
 * signalling both new and finished work. The worker encodes outside the lock, so add is not held
 * up by a long write, and posts each result to the message thread.
 */
#include "app/ImageWriteQueue.h"

#include "platform/ImageEncoder.h"

ImageWriteQueue::ImageWriteQueue (Report reportToUse) : juce::Thread ("ImageWriteQueue"), report (std::move (reportToUse))
{
    startThread (juce::Thread::Priority::normal);
}

ImageWriteQueue::~ImageWriteQueue()
{
    // Drains the queue before stopping is raised; the worker then wakes to an empty deque and
    // returns.
    waitUntilIdle();
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    changed.notify_all();
    stopThread (-1);
    // Reports not yet delivered now find a null queue and are dropped.
    masterReference.clear();
}

void ImageWriteQueue::add (Job job)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        jobs.push_back (std::move (job));
    }
    changed.notify_all();
}

int ImageWriteQueue::getPendingCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) jobs.size() + writing;
}

void ImageWriteQueue::waitUntilIdle()
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait (guard, [this] { return jobs.empty() && writing == 0; });
}

void ImageWriteQueue::run()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> guard (lock);
            changed.wait (guard, [this] { return stopping || ! jobs.empty(); });
            if (jobs.empty())
                return;
            job = std::move (jobs.front());
            jobs.pop_front();
            // Counted under the same lock as the pop, so waitUntilIdle cannot see an idle queue
            // between the two.
            ++writing;
        }

        const auto result = quillet::platform::ImageEncoder::encode (job.image, job.format, job.quality, job.target);
        juce::MessageManager::callAsync ([weak = juce::WeakReference<ImageWriteQueue> (this), target = job.target, result] {
            if (auto* queue = weak.get(); queue != nullptr && queue->report)
                queue->report (target, result);
        });

        {
            const std::lock_guard<std::mutex> guard (lock);
            --writing;
        }
        changed.notify_all();
    }
}
