#pragma once

#include "imaging/InclusiveRect.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class GenericAppDocument;
class Layer;
class LayerManager;
class SxActivityContainer;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxModalHost;

/** What the scheduler asks of the document's owner. */
class RenderSchedulerCallback
{
public:
    virtual ~RenderSchedulerCallback() = default;
    /** A request arrived: a pending delayed preset application is cancelled. */
    virtual void renderRequestArrived() {}
    /** A preview completed and shows (the after-render hook). */
    virtual void previewCompleted() {}
    /** No render runs any more (a quit that waited may go on). */
    virtual void renderingEnded() {}
};

/** Renders the layer stack without ever freezing the window: previews of the
    reduced photo on a background thread, one at a time, behind "Rendering...";
    the full-size pass in a modal activity window.

    It holds the document's render images: the preview source (the working
    photo fitted into 1500 x 1500 and sharpened), the preview result (what
    the view shows) and the full result, and in a host with a selection the
    host mask and its preview copy.

    A request that arrives while a preview renders is remembered (regions
    merged, the whole image wins); the completion shows the picture that
    thread made and starts one follow-up. The effect never renders on the
    message thread: completions and region renders only recompose layers
    that are clean, and a region render that meets a dirty layer asks for
    a background preview instead. */
class RenderScheduler
{
public:
    /** Waits for a running preview and delivers its completion now. */
    void waitForPreview();
    /** Waits for a running preview to end; its completion message comes as
        usual. The main component's most derived destructor calls it first:
        the render thread calls the component's virtual functions. */
    void waitForRenderThread();
    static constexpr int previewBound = 1500;
    static constexpr int fullSizeStopTimeoutMs = 10000;

    RenderScheduler (LayerManager& manager, GenericAppDocument& view, SxModalHost& host, RenderSchedulerCallback& owner);
    /** Waits for a running render; its completion then does nothing. */
    ~RenderScheduler();

    /** Builds the preview source for a new working image (borrowed; the
        owner keeps it alive) and makes it the stack's source. False for an
        empty image. */
    bool setWorkingImage (SxImageRgbaBytes* workingImage);
    SxImageRgbaBytes* getWorkingImage() const noexcept { return working; }
    SxImageRgbaBytes* getPreviewSource() const noexcept { return previewSource; }
    /** Counts the preview sources made: a new photo or crop changes it. */
    int getSourceGeneration() const noexcept { return sourceGeneration; }
    SxImageRgbaBytes* getPreviewResult() const noexcept { return previewResult; }
    SxImageRgbaBytes* getFullResult() const noexcept { return fullResult; }
    /** The full result is only kept while it is being saved or printed. */
    void releaseFullResult() { releaseBuffer (fullResult); }

    /** A selection mask from a host at working size (taken over; null
        removes it): unselected areas keep the unprocessed photo. */
    void setHostMask (SxImageAlphaByte* mask);

    /** Starts a background preview of the region (whole image when empty),
        or remembers it while one runs. */
    void requestRender (bool showActivity, std::optional<InclusiveRect> region);
    void renderNow() { requestRender (true, std::nullopt); }
    /** Renders a region on the message thread (brush tools); only when no
        preview runs and every layer is clean, otherwise it becomes a
        background request. */
    void renderRegion (const InclusiveRect& region, bool flag);
    /** The modal full-size pass (saving, printing, applying); waits for a
        running preview first. False when there is nothing to render. */
    bool renderFullSize();

    bool isRendering() const noexcept { return rendering; }
    /** Only the modal full-size pass, not a preview: it runs with no preview thread. */
    bool isRenderingFullSize() const noexcept { return rendering && thread == nullptr; }
    bool isPreviewRunning() const noexcept { return thread != nullptr; }
    bool hasPendingRequest() const noexcept { return pending.has_value(); }
    /** Completed previews, and how many ran as follow-ups. */
    int getCompletedPreviews() const noexcept { return completedPreviews; }
    SxActivityContainer* getIndicator() const noexcept { return indicator.get(); }

    /** Delivered by the completion message on the message thread. */
    void previewThreadFinished (juce::Thread* finished);

private:
    class RenderThread;
    class RenderHiResActivityThread;

    InclusiveRect clipToPreview (std::optional<InclusiveRect> region) const;
    void startThread (const InclusiveRect& region, bool showActivity);
    void showIndicator (bool showActivity);
    void hideIndicator();
    /** Keeps a copy of the stack's top image as the preview result, with the
        host mask applied inside the region. */
    void keepPreviewResult (const SxImageRgbaBytes* top, const InclusiveRect* region);
    static void releaseBuffer (SxImageRgbaBytes*& buffer);

    LayerManager& manager;
    GenericAppDocument& view;
    SxModalHost& host;
    RenderSchedulerCallback& owner;

    SxImageRgbaBytes* working = nullptr;
    SxImageRgbaBytes* previewSource = nullptr;
    SxImageRgbaBytes* previewResult = nullptr;
    SxImageRgbaBytes* fullResult = nullptr;
    SxImageAlphaByte* hostMask = nullptr;
    /** The host mask fitted to the preview and turned around: where the
        unprocessed photo shows. */
    SxImageAlphaByte* previewOutsideMask = nullptr;

    std::unique_ptr<RenderThread> thread;
    std::optional<InclusiveRect> pending;
    bool pendingShowsActivity = false;
    std::unique_ptr<SxActivityContainer> indicator;
    bool rendering = false;
    int completedPreviews = 0;
    int sourceGeneration = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RenderScheduler)
    JUCE_DECLARE_NON_COPYABLE (RenderScheduler)
};
