/*
 * Turns render requests into pictures through one chain: requestRender clips the region and
 * startThread hands it to a worker, whose last act is to post a message that brings control to
 * previewThreadFinished on the message thread. There keepPreviewResult copies the borrowed top
 * image, and a remembered request starts the next worker. The scheduler's buffers and its pending
 * state are changed on the calling side, not by the workers, which write only their own result
 * pointers. Whatever replaces the source or runs the full-size pass calls waitForPreview first,
 * because a worker uses the same layer manager.
 */
#include "app/RenderScheduler.h"

#include "app/GenericAppDocument.h"
#include "app/ThreadedActivityWindow.h"
#include "imaging/PixelOperations.h"
#include "imaging/PreviewSource.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"
#include "ui/SxActivityContainer.h"
#include "ui/SxModalHost.h"

#include <cstring>

namespace
{
// The smallest rectangle around both, which may cover pixels that neither asked for: columns 10 to
// 19 merged with columns 50 to 59 give 10 to 59.
InclusiveRect merged (const InclusiveRect& a, const InclusiveRect& b)
{
    return { juce::jmin (a.left, b.left), juce::jmin (a.top, b.top), juce::jmax (a.right, b.right),
             juce::jmax (a.bottom, b.bottom) };
}

/** The mask fitted like the preview source (through an RGBA copy) and
    turned around: 255 where the host's selection leaves the photo alone. */
SxImageAlphaByte* fittedOutsideMask (const SxImageAlphaByte& mask, int width, int height)
{
    // The resampling works on RGBA images, so the mask is widened to one first and a single
    // channel is read back afterwards.
    SxImageRgbaBytes grey (mask.width, mask.height);
    grey.fromAlphaByte (mask);
    SxImageRgbaBytes fitted (width, height);
    resampleRect (&fitted, &grey, InclusiveRect::wholeImage (mask.width, mask.height),
                                     InclusiveRect::wholeImage (width, height), 1);
    auto* result = new SxImageAlphaByte (width, height);
    // Inverts each fitted value, so soft edges stay soft: 255 (selected) becomes 0, 64 becomes 191
    // and 0 becomes 255.
    for (int i = 0; i < width * height; ++i)
        result->data[i] = (uint8_t) (255 - fitted.data[(size_t) i * 4 + 1]); // the red byte
    // The caller takes over this mask and gives it back with release().
    return result;
}
} // namespace

//==============================================================================
class RenderPreviewCompleteMessage : public juce::CallbackMessage
{
public:
    RenderPreviewCompleteMessage (RenderScheduler& scheduler, juce::Thread& thread) : scheduler (&scheduler), thread (&thread) {}

    void messageCallback() override
    {
        // After the scheduler has gone (or moved on) this does nothing.
        if (auto* s = scheduler.get())
            s->previewThreadFinished (thread);
    }

private:
    juce::WeakReference<RenderScheduler> scheduler;
    // Serves only as an identity to compare with the scheduler's current thread; that thread may
    // already be deleted when the message arrives.
    juce::Thread* thread;
};

class RenderScheduler::RenderThread : public juce::Thread
{
public:
    RenderThread (RenderScheduler& ownerToUse, const InclusiveRect& regionToUse)
        : juce::Thread ("Rendering..."), region (regionToUse), owner (ownerToUse)
    {
    }

    void run() override
    {
        // The result is stored before the message is posted, so the completion finds it in place.
        // Nothing may follow the post that needs the scheduler.
        top = owner.manager.render (&region, false, false);
        (new RenderPreviewCompleteMessage (owner, *this))->post();
    }

    /** The stack's top image (borrowed from its layer), read once ended. */
    SxImageRgbaBytes* top = nullptr;
    // A copy, because run() passes its address to the manager after the caller's rectangle may be
    // gone.
    InclusiveRect region;

private:
    RenderScheduler& owner;
};

/** The full-size pass: the whole stack in final mode into the full result,
    the preview source back, then the preview again. */
class RenderScheduler::RenderHiResActivityThread : public ThreadedActivityWindow
{
public:
    RenderHiResActivityThread (RenderScheduler& ownerToUse, SxImageRgbaBytes* fullSizeInputToUse)
        : ThreadedActivityWindow ("Rendering...", fullSizeStopTimeoutMs, ownerToUse.view, ownerToUse.host),
          owner (ownerToUse), fullSizeInput (fullSizeInputToUse)
    {
    }

    void run() override
    {
        owner.manager.fullSize = true;
        // The sources are swapped back only if the swap succeeded. Otherwise full stays null,
        // which renderFullSize reports as false.
        if (owner.manager.swapSourcesToFullSize (fullSizeInput))
        {
            // The last argument goes with ownership: with true the image is the caller's to
            // release, with false, as in the preview render below, it stays with its layer.
            full = owner.manager.render (nullptr, true, true);
            owner.manager.swapSourcesBack();
        }
        // Must come after the swap back and before the preview render, which would otherwise run
        // in final mode on the reduced source.
        owner.manager.fullSize = false;
        if (rerenderPreview)
            preview = owner.manager.render (nullptr, false, false);
    }

    SxImageRgbaBytes* full = nullptr;   // owned by the caller once ended
    SxImageRgbaBytes* preview = nullptr; // borrowed from its layer
    const bool rerenderPreview = true;

private:
    RenderScheduler& owner;
    SxImageRgbaBytes* fullSizeInput;
};

//==============================================================================
RenderScheduler::RenderScheduler (LayerManager& m, GenericAppDocument& v, SxModalHost& h, RenderSchedulerCallback& o)
    : manager (m), view (v), host (h), owner (o)
{
}

RenderScheduler::~RenderScheduler()
{
    // The worker uses the manager and the preview source, so it has to end before any buffer is
    // released.
    waitForRenderThread();
    thread.reset();
    hideIndicator();
    // A completion message may still be queued; from here on its weak reference yields null. The
    // working image is not released below because it is only borrowed.
    masterReference.clear();
    releaseBuffer (previewSource);
    releaseBuffer (previewResult);
    releaseBuffer (fullResult);
    for (auto** mask : { &hostMask, &previewOutsideMask })
        if (*mask != nullptr)
        {
            (*mask)->release();
            *mask = nullptr;
        }
}

// Takes the pointer by reference so that the member itself becomes null; a second call then does
// nothing.
void RenderScheduler::releaseBuffer (SxImageRgbaBytes*& buffer)
{
    if (buffer != nullptr)
        buffer->release();
    buffer = nullptr;
}

bool RenderScheduler::setWorkingImage (SxImageRgbaBytes* workingImage)
{
    if (workingImage == nullptr || workingImage->isEmpty())
        return false;
    waitForPreview();

    // Made before anything old is given up: if it fails, the previous photo, its preview source
    // and the results all stay in place.
    auto* source = PreviewSource::create (workingImage);
    if (source == nullptr)
        return false;
    working = workingImage;
    releaseBuffer (previewSource);
    previewSource = source;
    ++sourceGeneration;
    releaseBuffer (previewResult);
    releaseBuffer (fullResult);
    // Passing the mask already held skips the ownership change in setHostMask and only rebuilds
    // the fitted copy.
    setHostMask (hostMask); // refitted to the new preview size

    if (auto* sourceLayer = manager.getSourceLayer())
        sourceLayer->setPhoto (previewSource);
    else
        manager.insertLayerAt (new StaticImageLayer (previewSource), 0);
    return true;
}

void RenderScheduler::setHostMask (SxImageAlphaByte* mask)
{
    // The same pointer must not be released here, since it is still in use and is about to be
    // fitted again.
    if (mask != hostMask)
    {
        if (hostMask != nullptr)
            hostMask->release();
        hostMask = mask;
    }
    if (previewOutsideMask != nullptr)
        previewOutsideMask->release();
    previewOutsideMask = nullptr;
    // A mask that arrives before the first photo is just kept; setWorkingImage fits it once a
    // preview size is known.
    if (hostMask != nullptr && previewSource != nullptr)
        previewOutsideMask = fittedOutsideMask (*hostMask, previewSource->width, previewSource->height);
}

//==============================================================================
InclusiveRect RenderScheduler::clipToPreview (std::optional<InclusiveRect> region) const
{
    const auto whole = previewSource != nullptr ? InclusiveRect::wholeImage (previewSource->width, previewSource->height)
                                                : InclusiveRect::unset();
    if (! region.has_value() || region->isUnset() || previewSource == nullptr)
        return whole;
    // Edges are inclusive: in a preview 1500 pixels wide, a right edge of 1600 becomes 1499.
    return { juce::jmax (region->left, whole.left), juce::jmax (region->top, whole.top),
             juce::jmin (region->right, whole.right), juce::jmin (region->bottom, whole.bottom) };
}

void RenderScheduler::requestRender (bool showActivity, std::optional<InclusiveRect> requested)
{
    // Reported even when there is no photo and nothing will be rendered.
    owner.renderRequestArrived();
    if (previewSource == nullptr)
        return;
    const auto region = clipToPreview (requested);

    if (thread != nullptr)
    {
        // Remembered for one follow-up once this render is done.
        pending = pending.has_value() ? merged (*pending, region) : region;
        pendingShowsActivity = pendingShowsActivity || showActivity;
        return;
    }
    startThread (region, showActivity);
}

void RenderScheduler::startThread (const InclusiveRect& region, bool showActivity)
{
    rendering = true;
    view.repaint();
    showIndicator (showActivity);
    // Set before the thread starts, as the worker reads the manager's mode while rendering.
    manager.fullSize = false;
    thread = std::make_unique<RenderThread> (*this, region);
    thread->startThread (juce::Thread::Priority::normal);
}

void RenderScheduler::showIndicator (bool showActivity)
{
    if (indicator == nullptr)
        indicator = std::make_unique<SxActivityContainer> ("Rendering...");
    if (showActivity && indicator->getParentComponent() != &view)
    {
        view.addAndMakeVisible (*indicator);
        indicator->setCentreRelative (0.5f, 0.5f);
        indicator->setTitle ("Rendering...");
        indicator->getIndicator().start();
    }
    // Reached without showActivity too, so a quiet render is also modal. The check keeps a
    // follow-up from showing the same panel twice.
    if (! indicator->isCurrentlyModal (false))
        host.showModalPanel (indicator.get(), true);
}

void RenderScheduler::hideIndicator()
{
    if (indicator == nullptr)
        return;
    indicator->getIndicator().stop();
    // The host and the view were given the raw pointer, so both let go of it before the indicator
    // is deleted.
    host.dismissModalPanel (indicator.get());
    view.removeChildComponent (indicator.get());
    indicator.reset();
}

void RenderScheduler::keepPreviewResult (const SxImageRgbaBytes* top, const InclusiveRect* region)
{
    if (top == nullptr || top->isEmpty())
        return;
    // With an unchanged size the pixels are copied into the existing buffer, so its address stays
    // the same; renderRegion relies on that to update only part of the view.
    if (previewResult == nullptr || previewResult->width != top->width || previewResult->height != top->height)
    {
        releaseBuffer (previewResult);
        previewResult = new SxImageRgbaBytes (*top);
    }
    else if (region == nullptr)
        previewResult->copyPixelsFrom (*top);
    else
    {
        // Only the rows the region touched changed.
        const auto area = juce::Rectangle<int>::leftTopRightBottom ((int) region->left, (int) region->top,
                                                                   (int) region->right + 1, (int) region->bottom + 1)
                              .getIntersection (top->getBounds());
        // Adding one above turned inclusive edges into exclusive ones: columns 10 to 19 give a
        // width of 10, so each row copies 40 bytes from byte offset 40.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            std::memcpy (previewResult->getLine (y) + area.getX() * 4, top->getLine (y) + area.getX() * 4,
                         (size_t) area.getWidth() * 4);
    }

    // Unselected areas of a host's picture stay unprocessed.
    if (previewOutsideMask != nullptr && previewSource != nullptr)
    {
        std::optional<InclusiveRect> limit;
        if (region != nullptr)
            limit = *region;
        // Limited to the region because the pixels outside it were not copied anew and already
        // went through the mask in an earlier call.
        compositeThroughMask (previewResult, previewSource, previewOutsideMask, limit);
    }
}

void RenderScheduler::previewThreadFinished (juce::Thread* finished)
{
    // Drops a message whose thread was already dealt with, as happens after waitForPreview has
    // delivered the completion itself.
    if (thread == nullptr || finished != thread.get())
        return;

    // The message is posted from inside run(), so the thread may still be on its way out; it must
    // have ended before it is deleted.
    thread->waitForThreadToExit (-1);
    // Empties the member first, so that startThread can fill it again and the callbacks see no
    // running preview.
    auto done = std::move (thread);
    ++completedPreviews;

    // The picture the thread made; the stack is not rendered again here.
    keepPreviewResult (done->top, nullptr);
    if (previewResult != nullptr)
        view.setImage (previewResult);

    if (pending.has_value())
    {
        // Copied out and cleared before the restart, so that requests arriving during the
        // follow-up collect afresh.
        const auto region = *pending;
        const bool show = pendingShowsActivity;
        pending.reset();
        pendingShowsActivity = false;
        startThread (region, show || indicator != nullptr);
        // The owner's callbacks wait for the last follow-up; until then rendering stays true and
        // the indicator stays up.
        return;
    }

    hideIndicator();
    // Cleared before the callbacks, so an owner that asks isRendering() from them gets false.
    rendering = false;
    owner.previewCompleted();
    owner.renderingEnded();
}

void RenderScheduler::waitForRenderThread()
{
    // Never kill a render: it holds the render lock and the GL context.
    if (thread != nullptr)
        thread->waitForThreadToExit (-1);
}

void RenderScheduler::waitForPreview()
{
    if (thread == nullptr)
        return;
    // A remembered request is dropped: the caller renders anew. The
    // completion message will then find nothing to do.
    auto* running = thread.get();
    running->waitForThreadToExit (-1);
    // Has to precede the call below, which would otherwise start a follow-up and leave a thread
    // running when this returns.
    pending.reset();
    previewThreadFinished (running);
}

//==============================================================================
void RenderScheduler::renderRegion (const InclusiveRect& region, bool flag)
{
    if (previewSource == nullptr)
        return;
    bool anyDirty = false;
    for (auto* layer : manager.getLayers())
        anyDirty = anyDirty || layer->isDirty();
    if (thread != nullptr || anyDirty)
    {
        requestRender (true, region);
        return;
    }

    const auto clipped = clipToPreview (region);
    manager.fullSize = false;
    auto* top = manager.render (&clipped, flag, false);
    // Noted before the copy, since keepPreviewResult may replace the buffer when the size differs.
    // The view then still holds the old one and is given the whole new image instead of a region
    // update.
    const bool shown = previewResult != nullptr && view.getImage() == previewResult;
    keepPreviewResult (top, &clipped);
    // Only the region's pixels reach the screen again.
    if (shown && view.getImage() == previewResult)
        view.updateRegion (clipped);
    else
        view.setImage (previewResult);
}

bool RenderScheduler::renderFullSize()
{
    if (working == nullptr || previewSource == nullptr)
        return false;
    waitForPreview();
    hideIndicator();

    // True while no thread exists, which is the combination isRenderingFullSize() tests for; hence
    // the wait above.
    rendering = true;
    view.setBusy (true);

    SxImageRgbaBytes* full = nullptr;
    SxImageRgbaBytes* preview = nullptr;
    {
        RenderHiResActivityThread pass (*this, working);
        pass.setStatusMessage ("Saving...");
        pass.runWindow (juce::Thread::Priority::normal);
        // Both pointers are taken out before the window object goes at the end of this block.
        full = pass.full;
        preview = pass.preview;
    }

    releaseBuffer (fullResult);
    // Takes over the reference that came with the final render; releaseFullResult or the next pass
    // gives it back.
    fullResult = full;
    keepPreviewResult (preview, nullptr);

    view.setBusy (false);
    if (previewResult != nullptr)
        view.setImage (previewResult);
    rendering = false;
    owner.previewCompleted();
    owner.renderingEnded();
    return fullResult != nullptr;
}
