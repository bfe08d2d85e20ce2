// Render scheduling with a stand-in layer whose render waits on a latch, so
// that requests arriving mid-render are exact: one follow-up, merged regions,
// the settled picture, no effect render on the message thread, the indicator,
// waiting quits and full-size passes, 1-pixel photos and a host's mask.
#include "app/GenericAppDocument.h"
#include "app/RenderScheduler.h"
#include "app/ThreadedActivityWindow.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "tests/ui/ModalPieceTestSupport.h"
#include "ui/SxActivityContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace quillet::test;

/** Adds `value` to the red byte of its input; waits for release() while held. */
class LatchLayer : public Layer
{
public:
    // The new layer shares nothing with this one: it has its own events, starts at value 0 and is
    // held, so release() on this layer does not free it.
    std::unique_ptr<Layer> createNew() const override { return std::make_unique<LatchLayer>(); }
    juce::String getClassName() const override { return "LatchLayer"; }

    void render (RenderContext* context) override
    {
        // Noted in a flag and not asserted, since this normally runs on the render thread; the
        // tests read the flag once rendering has settled.
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            renderedOnMessageThread = true;
        // Signalled before the wait, so a test that sees it knows that the render is under way
        // and, while held, cannot finish.
        started.signal();
        if (hold)
            proceed.wait (-1);
        Layer::render (context);
        // Read once and only after the latch, so the whole picture uses one value, the one in
        // force when the render was let go.
        const int add = value.load();
        if (context != nullptr && context->image != nullptr && resultImage != nullptr)
        {
            resultImage->copyPixelsFrom (*context->image);
            // Red is the second of the four bytes. The sum wraps at 256: a red of 199 with 77
            // added gives 276 & 255 = 20. The tests repeat this formula to check the result.
            for (int i = 0; i < resultImage->width * resultImage->height; ++i)
                resultImage->data[(size_t) i * 4 + 1] = (uint8_t) ((resultImage->data[(size_t) i * 4 + 1] + add) & 255);
        }
        ++renders;
    }

    // Lets one held render go on, because the event resets itself after a wait. To free later
    // renders too, set hold to false first; otherwise a follow-up would stop at the latch.
    void release() { proceed.signal(); }

    std::atomic<int> value { 0 };
    std::atomic<int> renders { 0 };
    std::atomic<bool> hold { true };
    std::atomic<bool> renderedOnMessageThread { false };
    juce::WaitableEvent started, proceed;
};

// Counts what the scheduler reports. The render requests do nothing, so changing a layer starts no
// render by itself and each test decides when one begins.
struct Owner : public RenderSchedulerCallback, public LayerManagerCallback
{
    void previewCompleted() override { ++completed; }
    void renderingEnded() override { ++ended; }
    void render (bool, std::optional<InclusiveRect>) override {}
    void renderRequested() override {}
    float getScale() override { return 1.0f; }
    void selectionChanged() override {}

    int completed = 0, ended = 0;
};

class RenderSchedulerTest : public WindowModalHostTest
{
protected:
    void SetUp() override
    {
        WindowModalHostTest::SetUp();
        host->main.addAndMakeVisible (view);
        view.setBounds (0, 0, 800, 600);
        // The fixture keeps this pointer to steer the layer and does not delete it itself.
        effect = new LatchLayer();
        manager.appendLayer (effect);
        scheduler = std::make_unique<RenderScheduler> (manager, view, *host, owner);
    }

    void TearDown() override
    {
        // A test that stopped at an ASSERT may leave a render held. Destroying the scheduler waits
        // for its thread, so the latch must be opened first or the teardown would hang. hold is
        // cleared before the release so that a follow-up passes too.
        effect->hold = false;
        effect->release();
        scheduler.reset();
        host->main.removeChildComponent (&view);
        WindowModalHostTest::TearDown();
    }

    /** A working image with a gradient, kept alive by the test. */
    SxImageRgbaBytes* photo (int width, int height)
    {
        auto* image = new SxImageRgbaBytes (width, height);
        for (int i = 0; i < width * height; ++i)
        {
            // Red counts from 0 to 199 and starts again, so neighbouring pixels differ and a
            // shifted picture would show. Pixel 205, for example, has red 5 and green 205 / 7 =
            // 29.
            image->data[(size_t) i * 4] = 255;
            image->data[(size_t) i * 4 + 1] = (uint8_t) (i % 200);
            image->data[(size_t) i * 4 + 2] = (uint8_t) ((i / 7) % 256);
            image->data[(size_t) i * 4 + 3] = 90;
        }
        photos.add (image);
        return image;
    }

    ~RenderSchedulerTest() override
    {
        // Gives back the reference that each photo was created with. By now TearDown() has
        // destroyed the scheduler.
        for (auto* p : photos)
            p->release();
    }

    // Gives up after 10 seconds and returns false. It relies on isRendering() staying true between
    // a render and its follow-up; the count of two in the first test would otherwise come out
    // short.
    bool settle() { return waitUntil ([this] { return ! scheduler->isRendering(); }, 10000); }

    GenericAppDocument view;
    Owner owner;
    // Declared after owner, which it points to, and before the scheduler, which refers to it.
    // Members are destroyed in reverse, so the order matters.
    LayerManager manager { &owner };
    LatchLayer* effect = nullptr;
    std::unique_ptr<RenderScheduler> scheduler;
    juce::Array<SxImageRgbaBytes*> photos;
};
} // namespace

// One round makes a single request during the render and the next makes two. Both must end with
// two renders in all, which shows that requests are merged and not queued.
TEST_F (RenderSchedulerTest, RequestsDuringARenderGiveExactlyOneFollowUpWithTheLastValues)
{
    ASSERT_TRUE (scheduler->setWorkingImage (photo (60, 40)));
    for (int requestsDuring : { 1, 2 })
    {
        SCOPED_TRACE (requestsDuring);
        effect->renders = 0;
        effect->started.reset(); // the last round's follow-up signalled it too
        manager.markAllDirty();
        scheduler->renderNow();
        // From here the render is held at the latch, so the requests below surely arrive in the
        // middle of it.
        ASSERT_TRUE (effect->started.wait (5000));
        EXPECT_TRUE (scheduler->isRendering());
        EXPECT_FALSE (host->controlsEnabled);

        for (int i = 1; i <= requestsDuring; ++i)
        {
            // The last value is 11 in the first round and 22 in the second, so a picture left over
            // from an earlier round or request cannot pass. The regions also differ, from (1, 2)
            // to (11, 12) and from (2, 2) to (12, 12).
            effect->value = 10 * i + requestsDuring;
            effect->markDirty();
            scheduler->requestRender (true, InclusiveRect { (float) i, 2.0f, 10.0f + i, 12.0f });
        }
        EXPECT_TRUE (scheduler->hasPendingRequest());

        effect->hold = false;
        effect->release();
        ASSERT_TRUE (settle());
        EXPECT_EQ (effect->renders.load(), 2) << "one render and one follow-up";
        // Closed again only after settling, or the follow-up would have been held.
        effect->hold = true;

        // The settled picture is the stand-in's output for the last value.
        const auto* source = scheduler->getPreviewSource();
        const auto* result = scheduler->getPreviewResult();
        ASSERT_TRUE (source != nullptr && result != nullptr);
        bool same = true;
        // Compares every pixel and not just the requested regions, so an area left with old values
        // is found as well.
        for (int i = 0; i < source->width * source->height && same; ++i)
            same = result->data[(size_t) i * 4 + 1] == (uint8_t) ((source->data[(size_t) i * 4 + 1] + effect->value.load()) & 255);
        EXPECT_TRUE (same);
        EXPECT_FALSE (effect->renderedOnMessageThread.load());
        EXPECT_TRUE (host->controlsEnabled);
    }
}

TEST_F (RenderSchedulerTest, TheIndicatorIsCentredWhileRenderingAndGoneAfter)
{
    ASSERT_TRUE (scheduler->setWorkingImage (photo (30, 20)));
    scheduler->renderNow();
    ASSERT_TRUE (effect->started.wait (5000));
    // Gives the message loop time to show the indicator while the render is still held.
    wait (50);
    auto* indicator = scheduler->getIndicator();
    ASSERT_NE (indicator, nullptr);
    EXPECT_EQ (indicator->getParentComponent(), &view);
    EXPECT_EQ (indicator->getBounds().getCentre(), view.getLocalBounds().getCentre());
    EXPECT_EQ (indicator->getTitle(), "Rendering...");
    EXPECT_TRUE (indicator->isCurrentlyModal (false));
    snapshotHost ("render-indicator");

    // hold stays on, since a single release is enough for the one render expected here.
    effect->release();
    ASSERT_TRUE (settle());
    EXPECT_EQ (scheduler->getIndicator(), nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (host->controlsEnabled);
    EXPECT_EQ (owner.completed, 1);
}

TEST_F (RenderSchedulerTest, RegionRendersNeverRenderADirtyLayerOnTheMessageThread)
{
    ASSERT_TRUE (scheduler->setWorkingImage (photo (30, 20)));
    effect->hold = false;
    scheduler->renderNow();
    ASSERT_TRUE (settle());

    // Clean: recomposed at once, here.
    scheduler->renderRegion ({ 1, 1, 5, 5 }, false);
    // Checked straight after the call: the layer is clean, so nothing may be left running in the
    // background.
    EXPECT_FALSE (scheduler->isRendering());

    // Dirty: becomes a background preview.
    effect->markDirty();
    scheduler->renderRegion ({ 1, 1, 5, 5 }, false);
    EXPECT_TRUE (scheduler->isPreviewRunning());
    ASSERT_TRUE (settle());
    EXPECT_FALSE (effect->renderedOnMessageThread.load());
}

TEST_F (RenderSchedulerTest, AFullSizeRenderWaitsForARunningPreview)
{
    ASSERT_TRUE (scheduler->setWorkingImage (photo (40, 30)));
    scheduler->renderNow();
    ASSERT_TRUE (effect->started.wait (5000));

    // renderFullSize() does not return until the preview is done, so another thread has to open
    // the latch. The 300 ms let the call begin while the preview is still held.
    std::thread releaser ([this] {
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        effect->hold = false;
        effect->release();
    });
    EXPECT_TRUE (scheduler->renderFullSize());
    // Comes before the ASSERT below, because leaving the test with an unjoined thread would end
    // the whole program.
    releaser.join();

    ASSERT_NE (scheduler->getFullResult(), nullptr);
    EXPECT_EQ (scheduler->getFullResult()->width, 40);
    EXPECT_EQ (scheduler->getFullResult()->height, 30);
    EXPECT_FALSE (scheduler->isRendering());
    EXPECT_FALSE (view.isBusy());
    EXPECT_FALSE (effect->renderedOnMessageThread.load());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (RenderSchedulerTest, GoingAwayMidRenderWaitsAndTheLateCompletionDoesNothing)
{
    ASSERT_TRUE (scheduler->setWorkingImage (photo (30, 20)));
    scheduler->renderNow();
    ASSERT_TRUE (effect->started.wait (5000));
    // The scheduler's destructor blocks this thread, so the release must come from another one,
    // late enough for the wait to have begun.
    std::thread releaser ([this] {
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        effect->release();
    });
    scheduler.reset(); // waits for the thread
    releaser.join();
    wait (100); // the completion message arrives to nobody
    EXPECT_EQ (owner.completed, 0);
}

TEST_F (RenderSchedulerTest, OnePixelWideAndHighPhotosRenderAndPaint)
{
    effect->hold = false;
    // The extreme shapes, where scaling to fit could round a side or the zoom down to zero.
    for (auto size : { juce::Point<int> (1, 300), juce::Point<int> (300, 1), juce::Point<int> (1, 1) })
    {
        SCOPED_TRACE (size.toString());
        ASSERT_TRUE (scheduler->setWorkingImage (photo (size.x, size.y)));
        view.setImage (scheduler->getPreviewSource());
        view.fit (false);
        EXPECT_GT (view.getZoom(), 0.0f);
        scheduler->renderNow();
        ASSERT_TRUE (settle());
        ASSERT_NE (scheduler->getPreviewResult(), nullptr);
        const auto snapshot = view.createComponentSnapshot (view.getLocalBounds());
        EXPECT_TRUE (snapshot.isValid());
    }
}

TEST_F (RenderSchedulerTest, AHostMaskKeepsUnselectedAreasUnprocessed)
{
    auto* working = photo (40, 40);
    auto* mask = new SxImageAlphaByte (40, 40);
    // One byte a pixel in rows of 40, so columns 0 to 19 are selected.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            mask->data[y * 40 + x] = 255; // the left half is selected
    scheduler->setHostMask (mask);
    ASSERT_TRUE (scheduler->setWorkingImage (working));
    effect->value = 77;
    effect->hold = false;
    scheduler->renderNow();
    ASSERT_TRUE (settle());

    const auto* source = scheduler->getPreviewSource();
    const auto* result = scheduler->getPreviewResult();
    ASSERT_TRUE (source != nullptr && result != nullptr);
    const int y = source->height / 2;
    const auto redAt = [y] (const SxImageRgbaBytes* image, int x) { return (int) image->getLine (y)[x * 4 + 1]; };
    // Fractions of the width keep the samples valid if the preview has another size, and well away
    // from the mask's edge. At 40 by 40 they are columns 5 and 35 of row 20: red 5 becomes 82, and
    // red 35 stays.
    const int leftX = source->width / 8, rightX = source->width * 7 / 8;
    EXPECT_EQ (redAt (result, leftX), (redAt (source, leftX) + 77) & 255) << "selected: processed";
    EXPECT_EQ (redAt (result, rightX), redAt (source, rightX)) << "not selected: the photo";
}

// The thread and the timer take turns: the thread sets its status and waits, the timer reads the
// title and lets it go on. The title is thus read while the work is surely unfinished.
TEST_F (RenderSchedulerTest, AnActivityWindowShowsItsThreadsStatusAndReturnsAfterIt)
{
    struct Work : public ThreadedActivityWindow
    {
        Work (juce::Component& parent, SxModalHost& h) : ThreadedActivityWindow ("Working...", 1000, parent, h) {}
        void run() override
        {
            setStatusMessage ("Half way");
            while (! reachedHalf)
                sleep (5);
            // Keeps the thread busy a little longer, so that a window returning too early would
            // find finished still false.
            sleep (200);
            finished = true;
        }
        std::atomic<bool> reachedHalf { false }, finished { false };
    } work (view, *host);

    juce::String seen;
    // Runs from the message loop while runWindow() is waiting. It may refer to locals because the
    // thread cannot end, nor the window return, before it has run.
    juce::Timer::callAfterDelay (150, [&] {
        seen = work.getContainer().getTitle();
        work.reachedHalf = true;
    });
    work.runWindow();
    EXPECT_TRUE (work.finished.load()) << "returned before its thread ended";
    EXPECT_EQ (seen, "Half way");
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}
