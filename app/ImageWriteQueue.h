#pragma once

#include "platform/DecodedImage.h"
#include "platform/ImageFormat.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

/** Encodes saved pictures on one background thread, in the order they were
    asked for; each job owns its pixels, properties and target. A failure is
    reported on the message thread (the picture is not lost unseen), and
    the owner waits for pending writes before the program quits. */
class ImageWriteQueue : private juce::Thread
{
public:
    struct Job
    {
        quillet::platform::DecodedImage image;
        quillet::platform::ImageFileFormat format = quillet::platform::ImageFileFormat::jpeg;
        /** 0...1 */
        float quality = 0.8f;
        juce::File target;
    };

    /** Told on the message thread after each job: the target and, on
        failure, why. */
    using Report = std::function<void (const juce::File& target, const juce::Result& result)>;

    explicit ImageWriteQueue (Report report);
    /** Finishes every pending job first. */
    ~ImageWriteQueue() override;

    void add (Job job);
    /** Jobs queued or being written. */
    int getPendingCount() const;
    /** Blocks until every job has been written. */
    void waitUntilIdle();

private:
    void run() override;

    Report report;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> jobs;
    int writing = 0;
    bool stopping = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ImageWriteQueue)
};
