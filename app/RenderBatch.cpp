/*
 * Renders a list of photos in three stages that run at once: a decoder thread reads and converts
 * them, the calling thread renders, and a writer thread encodes and saves. Two bounded queues join
 * the stages, which keeps the photos in the plan's order and limits how many are in memory. Skips
 * and read failures travel through the first queue as well and are reported by the rendering
 * stage. Items are passed as pointers into the plan, so run() closes both queues and joins both
 * threads before it returns.
 */
#include "app/RenderBatch.h"

#include "app/RenderBatchPlan.h"
#include "app/RenderSteps.h"
#include "imaging/EffectEngine.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/ColorProfiles.h"
#include "platform/ImageDecoder.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace quillet::app
{
namespace
{
    // A signal handler receives only the signal's number, so the flag has to be reachable without
    // an object. All three stages look at it between photos.
    std::atomic<bool> stopRequested { false };

    // Only sets the flag, because very little else, and no locking or printing, is allowed inside
    // a signal handler.
    extern "C" void requestStop (int) { stopRequested = true; }

    /** SIGINT and SIGTERM ask the batch to stop between files while it runs. */
    class StopSignals
    {
    public:
        StopSignals()
        {
            // Cleared before the handlers are installed: an earlier batch's stop must not end this
            // one, and a signal that arrives after them must not be wiped out.
            stopRequested = false;
            struct sigaction action {};
            action.sa_handler = requestStop;
            sigemptyset (&action.sa_mask);
            sigaction (SIGINT, &action, &previousInterrupt);
            sigaction (SIGTERM, &action, &previousTerminate);
        }
        // Puts back the earlier handlers, so Ctrl+C acts after the batch as it did before.
        ~StopSignals()
        {
            sigaction (SIGINT, &previousInterrupt, nullptr);
            sigaction (SIGTERM, &previousTerminate, nullptr);
        }

    private:
        struct sigaction previousInterrupt {};
        struct sigaction previousTerminate {};
    };

    /** A queue between two threads that holds at most capacity items. */
    template <typename T>
    class BoundedQueue
    {
    public:
        explicit BoundedQueue (size_t maximum) : capacity (maximum) {}

        /** Waits until an item fits; false when the queue was closed. */
        bool waitForRoom()
        {
            std::unique_lock<std::mutex> lock (mutex);
            // Room is tested here but not reserved. That is enough because each queue has a single
            // producer, so nobody else can take the place before its push().
            changed.wait (lock, [this] { return closed || items.size() < capacity; });
            return ! closed;
        }
        // Does not wait or look at the capacity, so the producer must first get true from
        // waitForRoom(). A second producer would break the limit.
        void push (T item)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            items.push_back (std::move (item));
            // Producer and consumer wait on the same condition variable, so all are woken and each
            // checks its own condition.
            changed.notify_all();
        }
        /** The next item; nothing once the queue is closed and empty. */
        std::optional<T> pop()
        {
            std::unique_lock<std::mutex> lock (mutex);
            changed.wait (lock, [this] { return closed || ! items.empty(); });
            if (items.empty())
                return std::nullopt;
            auto item = std::move (items.front());
            items.pop_front();
            changed.notify_all();
            return item;
        }
        // May be called more than once; the decoder closes its queue and run() closes it again.
        void close()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            closed = true;
            changed.notify_all();
        }

    private:
        const size_t capacity;
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<T> items;
        bool closed = false;
    };

    using Item = RenderBatchPlan::Item;

    /** One photo on its way from the decoder to the renderer. */
    struct Decoded
    {
        const Item* item = nullptr;
        // A photo that is skipped or has a failure text is only reported; its image is not used.
        bool skipped = false;
        juce::String failure;
        platform::DecodedImage image;
    };

    /** One finished picture on its way to the writer. */
    struct Picture
    {
        const Item* item = nullptr;
        RenderDocument::BufferHandle picture;
        platform::ImageProperties properties;
        // The time when rendering began, in milliseconds. The reported duration therefore includes
        // waiting for the writer and saving, but not decoding.
        double started = 0;
    };

    bool isUpToDate (const Item& item)
    {
        // The output must be strictly newer; with equal times the photo is rendered again.
        return item.output.existsAsFile() && item.output.getLastModificationTime() > item.input.getLastModificationTime();
    }

    platform::ImageFileFormat formatOf (const Item& item)
    {
        // An extension that names no known format is written as JPEG.
        return platform::imageFileFormatForExtension (item.output.getFileName()).value_or (platform::ImageFileFormat::jpeg);
    }

    /** Creates the output folder and a file in it; the reason when that fails. */
    juce::Result checkWritable (const juce::File& folder)
    {
        if (folder.existsAsFile())
            return juce::Result::fail ("it is a file");
        if (const auto made = folder.createDirectory(); made.failed())
            return made;
        // The process id keeps batches that share one output folder, such as several shards, from
        // using the same name.
        const auto probe = folder.getChildFile (".quillet-art-check-" + juce::String ((int) getpid()));
        // That a folder exists does not show that files can be made in it, so one is really
        // created. O_EXCL refuses an existing file, so the unlink below removes only our own.
        const int fd = ::open (probe.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return juce::Result::fail (juce::String (std::strerror (errno)));
        ::close (fd);
        ::unlink (probe.getFullPathName().toRawUTF8());
        return juce::Result::ok();
    }

    /** -j N: the engine takes as many threads as processors the process may
        use, so the batch keeps the first N of them. */
    void limitProcessors (int jobs)
    {
        cpu_set_t allowed;
        CPU_ZERO (&allowed);
        // Zero or less means no limit, and a process that already has N processors or fewer is
        // left as it is.
        if (jobs <= 0 || sched_getaffinity (0, sizeof (allowed), &allowed) != 0 || CPU_COUNT (&allowed) <= jobs)
            return;
        cpu_set_t kept;
        CPU_ZERO (&kept);
        // Walks the allowed set, not simply the numbers from 0: with processors 2, 3, 6 and 7
        // allowed, -j 2 keeps 2 and 3.
        for (int cpu = 0, count = 0; cpu < CPU_SETSIZE && count < jobs; ++cpu)
            if (CPU_ISSET (cpu, &allowed))
            {
                CPU_SET (cpu, &kept);
                ++count;
            }
        // Applies to the calling thread and is inherited by threads it starts later, so it has to
        // come before the decoder, the writer and the engine's threads.
        sched_setaffinity (0, sizeof (kept), &kept);
    }

    juce::String seconds (double milliseconds) { return juce::String (milliseconds / 1000.0, 2) + " s"; }

    juce::String minutesAndSeconds (double secondsLeft)
    {
        // Rounded up, so 61.2 seconds becomes 62 and reads "1:02".
        const auto total = (int) std::ceil (secondsLeft);
        return juce::String (total / 60) + ":" + juce::String (total % 60).paddedLeft ('0', 2);
    }

    /** Counts, messages and the progress line; called from all three threads. */
    class Report
    {
    public:
        // Either sink may be empty. Both are kept as references and must outlive the report.
        Report (int totalFiles, const RenderBatch::LineSink& lineSink, const RenderBatch::LineSink& progressSink)
            : total (totalFiles), lines (lineSink), progress (progressSink) {}

        void rendering (const Item& item)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            current = item.input.getFileName();
            showProgress();
        }
        void skipped (const Item& item)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ++skippedCount;
            // With a progress line the counts there are enough; lines for single skipped or
            // finished photos appear only without one. Failures are printed in both cases.
            if (! progress)
                say ("skipped " + item.input.getFullPathName() + ": " + item.output.getFullPathName() + " is newer");
            showProgress();
        }
        void done (const Item& item, double started)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ++doneCount;
            if (! progress)
                say ("done " + juce::String (finished()) + "/" + juce::String (total) + " " + item.input.getFullPathName()
                     + " -> " + item.output.getFullPathName() + " in " + seconds (now() - started));
            showProgress();
        }
        void failed (const Item& item, const juce::String& what)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ++failedCount;
            // Kept so that finish() can repeat them together, where they are not lost among the
            // other lines.
            failures.add (item.input.getFullPathName() + ": " + what);
            say ("failed " + item.input.getFullPathName() + ": " + what);
            showProgress();
        }
        void message (const juce::String& text)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            say (text);
        }

        /** The summary and the exit status. */
        int finish (bool wasStopped)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (progress)
                progress ({});
            for (const auto& failure : failures)
                if (lines)
                    lines ("failed: " + failure);
            // With 10 photos, 4 done, 1 skipped and 1 failed, a stopped batch says "not started
            // 4". Photos that were rendered but dropped by the writer are in that number too.
            if (lines)
                lines (juce::String (wasStopped ? "stopped: " : "") + "done " + juce::String (doneCount) + ", skipped "
                       + juce::String (skippedCount) + ", failed " + juce::String (failedCount)
                       + (wasStopped ? ", not started " + juce::String (total - finished()) : juce::String())
                       + " in " + seconds (now() - startTime));
            if (wasStopped)
                return RenderBatch::interrupted;
            if (failedCount == 0)
                return RenderBatch::allDone;
            // Skipped photos count as success here: one failure beside one skipped photo gives
            // someFailed, and noneDone is left for a batch in which every photo failed.
            return doneCount + skippedCount > 0 ? RenderBatch::someFailed : RenderBatch::noneDone;
        }

    private:
        static double now() { return juce::Time::getMillisecondCounterHiRes(); }
        int finished() const { return doneCount + skippedCount + failedCount; }

        // Expects the mutex to be held, as do showProgress() and finished(). The mutex is not
        // recursive, so these helpers must not call the public methods.
        void say (const juce::String& text)
        {
            if (progress)
                progress ({});
            if (lines)
                lines (text);
        }

        void showProgress()
        {
            if (! progress)
                return;
            auto text = juce::String (finished()) + "/" + juce::String (total);
            if (current.isNotEmpty() && finished() < total)
                text << " | " << current;
            const auto minutes = (now() - startTime) / 60000.0;
            // Needs one finished photo, or the rate would be zero and the division below
            // meaningless. Skips and failures shorten what is left but do not raise the rate: 6
            // done in 2 minutes is 3.0 a minute, and with 8 of 20 finished the other 12 give
            // "4:00".
            if (doneCount > 0 && minutes > 0)
            {
                const auto perMinute = doneCount / minutes;
                text << " | " << juce::String (perMinute, 1) << " photos/min | about "
                     << minutesAndSeconds ((total - finished()) / perMinute * 60.0) << " left";
            }
            progress (text);
        }

        const int total;
        const RenderBatch::LineSink& lines;
        const RenderBatch::LineSink& progress;
        const double startTime = now();
        std::mutex mutex;
        int doneCount = 0, skippedCount = 0, failedCount = 0;
        juce::String current;
        juce::StringArray failures;
    };
} // namespace

int RenderBatch::run (const RenderCommandOptions& options, const SxPropertySet* presetSettings, const LineSink& lines,
                      const LineSink& progressLine)
{
    // Declared first and so destroyed last, which keeps the handlers in place until both threads
    // have been joined.
    const StopSignals signals;
    limitProcessors (options.jobs);

    const auto plan = RenderBatchPlan::make (options);
    Report report ((int) plan.items.size(), lines, progressLine);

    // Tried before any photo is decoded, so an unwritable folder costs no rendering time. The
    // output directory must be set in the options, as it is used without a check.
    if (const auto writable = checkWritable (*options.outputDirectory); writable.failed())
    {
        report.message ("cannot write into " + options.outputDirectory->getFullPathName() + ": " + writable.getErrorMessage());
        return noneDone;
    }
    if (plan.items.empty())
    {
        report.message ("no photos to render (folders give the files the program can read)");
        return noneDone;
    }

    auto seedBase = options.seed;
    if (options.seedEach && ! seedBase)
    {
        // A base between 0 and 2^30 - 1. It is printed so that the same pictures can be made again
        // with --seed.
        seedBase = juce::Random::getSystemRandom().nextInt (1 << 30);
        report.message ("--seed-each from seed " + juce::String (*seedBase));
    }

    // The decoder asks for room before it reads, so at most two photos are decoded ahead of the
    // one being rendered. The renderer asks afterwards, so one finished picture can wait in its
    // hands while another is queued and a third is written.
    BoundedQueue<Decoded> decodedPhotos (2);
    BoundedQueue<Picture> pictures (1);

    std::thread decoder ([&]
    {
        for (const auto& item : plan.items)
        {
            if (stopRequested || ! decodedPhotos.waitForRoom())
                break;
            Decoded next;
            next.item = &item;
            // The cheap reasons come first: a refused or up-to-date photo is never decoded.
            if (item.refusal.isNotEmpty())
                next.failure = item.refusal;
            else if (! options.overwrite && isUpToDate (item))
                next.skipped = true;
            else if (const auto read = platform::ImageDecoder::decode (item.input, next.image); read.failed() || ! next.image.isValid())
                next.failure = "cannot read it: " + (read.failed() ? read.getErrorMessage() : juce::String ("no pixels"));
            else
                platform::convertToSrgb (next.image); // the effect works in sRGB, as for one photo
            decodedPhotos.push (std::move (next));
        }
        // Lets the rendering loop end once it has taken what is still queued.
        decodedPhotos.close();
    });

    std::thread writer ([&]
    {
        while (auto next = pictures.pop())
        {
            // Goes on emptying the queue instead of leaving the loop; otherwise the renderer could
            // wait for ever for room.
            if (stopRequested)
                continue;
            const auto& item = *next->item;
            // Made for each photo, since outputs may lie in subfolders mirrored from the input.
            auto written = item.output.getParentDirectory().createDirectory();
            if (written.wasOk())
                written = rendersteps::writePicture (std::move (next->picture), next->properties, formatOf (item),
                                                     options.quality, item.output);
            if (written.failed())
                report.failed (item, "cannot write " + item.output.getFullPathName() + ": " + written.getErrorMessage());
            else
                report.done (item, next->started);
        }
    });

    bool gpuChecked = false;
    // Stays 0 unless the set-up itself is wrong, which would spoil every photo and so ends the
    // batch.
    int setUpStatus = 0;
    while (auto next = decodedPhotos.pop())
    {
        if (stopRequested)
            break;
        const auto& item = *next->item;
        if (next->skipped)
        {
            report.skipped (item);
            continue;
        }
        if (next->failure.isNotEmpty())
        {
            report.failed (item, next->failure);
            continue;
        }

        if (! gpuChecked)
        {
            // The one context of the batch, made when the first photo needs it.
            gpuChecked = true;
            juce::String renderer;
            const bool haveGpu = rendersteps::gpuAvailable (renderer);
            report.message ("OpenGL: " + (haveGpu ? renderer : juce::String ("none")) + "; engine: " + EffectEngine::current().name());
            // Any other kind of engine carries on without a context.
            if (EffectEngine::current().kind() == EffectEngine::Kind::gpu && ! haveGpu)
            {
                report.message ("the GPU engine needs an OpenGL context; nothing was rendered");
                setUpStatus = 1;
                break;
            }
        }

        report.rendering (item);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        // Copied now, because the decoded image is emptied below, before the render starts, and
        // the writer still needs its properties.
        const auto properties = next->image.properties;
        RenderDocument::BufferHandle photo (new SxImageRgbaBytes (next->image));
        next->image = {};

        std::optional<juce::int64> seed = options.seed;
        // Goes by the photo's place in the plan, not by how many were rendered before it: base 100
        // and index 3 give 103 even when the first three are skipped.
        if (options.seedEach)
            seed = *seedBase + item.index;
        auto rendered = rendersteps::renderPhoto (std::move (photo), options, seed, presetSettings, nullptr);
        // Bad settings would fail for every photo, so the batch ends here. A missing picture below
        // concerns one photo only, and the loop goes on.
        if (rendered.badSetUp)
        {
            report.message (rendered.failure);
            setUpStatus = badArguments;
            break;
        }
        if (rendered.picture == nullptr)
        {
            report.failed (item, rendered.failure);
            continue;
        }
        if (! pictures.waitForRoom())
            break;
        pictures.push ({ &item, std::move (rendered.picture), properties, started });
    }

    // Stopping: the decoder gives up at its next photo, the writer drops
    // what it has not begun.
    decodedPhotos.close();
    // At a normal end the writer still gets the pictures queued before this, because pop() gives
    // up only when the queue is empty.
    pictures.close();
    // Both threads use the queues, the plan and the report by reference, and destroying a
    // std::thread that was not joined ends the program.
    decoder.join();
    writer.join();

    const auto status = report.finish (stopRequested);
    // A stop by signal outranks a set-up error, which in turn replaces the status worked out from
    // the counts.
    return setUpStatus != 0 && status != interrupted ? setUpStatus : status;
}
} // namespace quillet::app
