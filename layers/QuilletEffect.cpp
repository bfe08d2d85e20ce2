#include "layers/QuilletEffect.h"

#include "gpu/GPUImageLabCodeTable.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/EffectEngine.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledImageOperations.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "presets/DefaultPresets.h"
#include "layers/QuilletRenderValues.h"
#include "layers/QuilletStageCache.h"
#include "layers/StaticImageLayer.h"
#include "presets/SxPropertySet.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <syslog.h>

namespace
{
    /** The state all effect objects share. */
    struct SharedState
    {
        std::mutex renderLock;
        /** 0 shows the strokes, 255 the colour-boosted photo. Owned. */
        SxImageAlphaByte* mask = nullptr;
        /** The mask at full size while the stack renders the full-size image;
            the preview mask is never resampled for it. Owned. */
        SxImageAlphaByte* fullSizeMask = nullptr;

        /** Seconds (high-resolution clock) when the scheduler started the
            current render; 0 when no scheduler noted one. */
        std::atomic<double> renderStartSeconds { 0.0 };

        ~SharedState()
        {
            releaseBuffer (mask);
            releaseBuffer (fullSizeMask);
        }

        template <typename Buffer>
        static void releaseBuffer (Buffer*& buffer)
        {
            if (buffer != nullptr)
                buffer->release();
            buffer = nullptr;
        }
    };

    SharedState& shared()
    {
        static SharedState state;
        return state;
    }

    double nowSeconds()
    {
        return juce::Time::getMillisecondCounterHiRes() / 1000.0;
    }

    bool sameSize (const SxImageRgbaBytes* image, int width, int height)
    {
        return image != nullptr && image->width == width && image->height == height;
    }

    /** Whether any byte of the mask lets the photo through. */
    bool maskShowsPhoto (const SxImageAlphaByte* mask)
    {
        if (mask == nullptr || mask->data == nullptr)
            return false;

        const uint8_t* bytes = mask->data;
        const size_t count = mask->byteCount();
        size_t i = 0;
        for (; i + 8 <= count; i += 8)
        {
            uint64_t word;
            std::memcpy (&word, bytes + i, 8);
            if (word != 0)
                return true;
        }
        for (; i < count; ++i)
            if (bytes[i] != 0)
                return true;
        return false;
    }

    /** The image the direction field is computed from: the source at the
        size the field works at (its longer side 1000 pixels unless the field
        is wanted at full size), made straight from the source so that no
        full-size copy is needed first. The field's own reduction to that
        size then copies exactly. */
    SxImageRgbaBytes* reducedForOrientation (const SxImageRgbaBytes& source, bool fullSize)
    {
        if (fullSize)
            return new SxImageRgbaBytes (source);

        const auto [width, height] = orientationFieldSize (source.width, source.height);
        auto* reduced = new SxImageRgbaBytes (width, height);
        resampleRect (reduced, &source, InclusiveRect::wholeImage (source.width, source.height),
                      InclusiveRect::wholeImage (width, height), resampleBilinear);
        return reduced;
    }

    void logRenderTime (double seconds)
    {
        syslog (LOG_INFO, "Total: %f %s", seconds, "");
    }
} // namespace

//==============================================================================
QuilletEffect::QuilletEffect()
    : stageCache (std::make_unique<QuilletStageCache>())
{
    randomize();
}

QuilletEffect::~QuilletEffect()
{
    releaseStrokes();
    releaseBoostedPhoto();
}

void QuilletEffect::settingsChanged()
{
    notifyOwner();
    requestRender();
}

std::unique_ptr<Layer> QuilletEffect::createNew() const
{
    return std::make_unique<QuilletEffect>();
}

void QuilletEffect::onRandomizeCommand()
{
    randomize();
}

void QuilletEffect::randomize()
{
    randomizeWith (juce::Random::getSystemRandom());
}

void QuilletEffect::randomizeWith (juce::Random& random)
{
    parameters.randomize (random);
    if (! tabs.isEmpty())
        updateControls();
}

void QuilletEffect::setParameters (const QuilletEffectParameters& newParameters)
{
    parameters = newParameters;
    parameters.clampToRanges();
    setDirty (true);
    if (! tabs.isEmpty())
        updateControls();
}

void QuilletEffect::saveSettings (SxPropertySet& set, bool nested, int index) const
{
    Layer::saveSettings (set, nested, index);
    parameters.writeTo (set);
}

void QuilletEffect::loadSettings (const SxPropertySet& set, bool nested)
{
    parameters.readFrom (set);
    updateControls();
    Layer::loadSettings (set, nested);
}

//==============================================================================
// Photo-sized state

const SxImageRgbaBytes* QuilletEffect::currentPhoto() const
{
    if (manager != nullptr)
        if (const auto* source = manager->getSourceLayer(); source != nullptr && source->getPhoto() != nullptr)
            return source->getPhoto();

    return callback != nullptr ? callback->getStackInputImage() : nullptr;
}

SxImageAlphaByte* QuilletEffect::getMask() const
{
    return shared().mask;
}

void QuilletEffect::resetMask (int width, int height)
{
    auto& state = shared();
    SharedState::releaseBuffer (state.mask);
    SharedState::releaseBuffer (state.fullSizeMask);
    if (width > 0 && height > 0)
        state.mask = new SxImageAlphaByte (width, height);
}

void QuilletEffect::releaseSharedImages()
{
    resetMask (0, 0);
}

void QuilletEffect::resampleSharedMask (int width, int height)
{
    auto& state = shared();
    if (state.mask == nullptr || width <= 0 || height <= 0
        || (state.mask->width == width && state.mask->height == height))
        return;

    auto* resampled = resampledAlphaBilinear (*state.mask, width, height);
    SharedState::releaseBuffer (state.mask);
    state.mask = resampled;
}

SxImageAlphaByte* QuilletEffect::maskForSize (int width, int height)
{
    auto& state = shared();
    if (state.fullSizeMask != nullptr && state.fullSizeMask->width == width && state.fullSizeMask->height == height)
        return state.fullSizeMask;
    return state.mask;
}

void QuilletEffect::releaseImages()
{
    Layer::releaseImages();
    releaseStrokes();
    releaseBoostedPhoto();
    dropKeptStages();

    const auto* photo = currentPhoto();
    resetMask (photo != nullptr ? photo->width : 0, photo != nullptr ? photo->height : 0);
}

void QuilletEffect::releaseImagesQuietly()
{
    Layer::releaseImagesQuietly();
    releaseStrokes();
    releaseBoostedPhoto();
    dropKeptStages();
}

void QuilletEffect::sourceSizeChanged()
{
    Layer::sourceSizeChanged();
    dropKeptStages();
    if (const auto* photo = currentPhoto())
        resampleSharedMask (photo->width, photo->height);
}

void QuilletEffect::sourceReplaced()
{
    Layer::sourceReplaced();
    dropKeptStages();
    if (const auto* photo = currentPhoto())
        resampleSharedMask (photo->width, photo->height);
}

void QuilletEffect::sourcesSwapped (const SxImageRgbaBytes* newSource, bool toFullSize)
{
    Layer::sourcesSwapped (newSource, toFullSize);

    // Every effect object is told; the full-size copy is made once.
    auto& state = shared();
    if (! toFullSize)
    {
        SharedState::releaseBuffer (state.fullSizeMask);
        return;
    }

    if (state.mask == nullptr || newSource == nullptr || newSource->isEmpty())
        return;
    if (state.fullSizeMask != nullptr && state.fullSizeMask->width == newSource->width
        && state.fullSizeMask->height == newSource->height)
        return;

    // A mask that shows no photo needs no full-size stand-in: the final
    // composition is left out for it anyway.
    SharedState::releaseBuffer (state.fullSizeMask);
    if (maskShowsPhoto (state.mask))
        state.fullSizeMask = resampledAlphaBilinear (*state.mask, newSource->width, newSource->height);
}

void QuilletEffect::releaseStrokes()
{
    if (strokes != nullptr)
        strokes->release();
    strokes = nullptr;
}

void QuilletEffect::releaseBoostedPhoto()
{
    if (boostedPhoto != nullptr)
        boostedPhoto->release();
    boostedPhoto = nullptr;
    stageCache->forgetBoostedPhoto();
}

void QuilletEffect::dropKeptStages()
{
    stageCache->clear();
}

//==============================================================================
// Rendering

void QuilletEffect::noteRenderStarted()
{
    shared().renderStartSeconds = nowSeconds();
}

void QuilletEffect::reportProgress (const juce::String& stage)
{
    if (progressListener)
        progressListener (stage);
}

namespace
{
std::atomic<bool> warmedUp { false };
}

void QuilletEffect::warmUp()
{
    if (warmedUp.load())
        return;
    const bool onGpu = EffectEngine::current().kind() == EffectEngine::Kind::gpu;

    const std::lock_guard<std::mutex> renderGuard (shared().renderLock);
    if (onGpu)
    {
        const std::lock_guard<std::recursive_mutex> gpuGuard (GPUImageOpenGLESContext::gpuLock());
        if (GPUImageOpenGLESContext::acquireContext())
            GPUImageLabCodeTable::texture();
        // As after a render: the context stays, not current on this thread.
        GPUImageOpenGLESContext::resetUseCount();
    }
    warmedUp = true;
}

bool QuilletEffect::isWarmedUp()
{
    return warmedUp.load();
}

void QuilletEffect::render (RenderContext* renderContext)
{
    // Chosen before the locks: the first choice may look at the GL context.
    const bool onGpu = EffectEngine::current().usesGl();

    const std::lock_guard<std::mutex> renderGuard (shared().renderLock);
    const std::lock_guard<std::recursive_mutex> gpuGuard (GPUImageOpenGLESContext::gpuLock());

    renderLocked (renderContext);

    const double started = shared().renderStartSeconds.exchange (0.0);
    logRenderTime (nowSeconds() - started);

    // Leave the shared context existing but not current on this thread, so
    // the next render may come from another thread.
    if (onGpu)
    {
        GPUImageOpenGLESContext::acquireContext();
        GPUImageOpenGLESContext::resetUseCount();
    }
}

void QuilletEffect::renderLocked (RenderContext* renderContext)
{
    if (shared().renderStartSeconds.load() == 0.0)
        shared().renderStartSeconds = nowSeconds();

    Layer::render (renderContext);

    const SxImageRgbaBytes* source = renderContext != nullptr ? renderContext->image : nullptr;
    if (source == nullptr || source->isEmpty() || resultImage == nullptr || resultImage->isEmpty())
        return;

    const int width = source->width;
    const int height = source->height;

    if (strokes != nullptr && ! sameSize (strokes, width, height))
        releaseStrokes();
    if (strokes == nullptr)
        strokes = new SxImageRgbaBytes (width, height);

    const float scale = renderContext->scale;
    renderScaleChanged (scale);

    // The message thread may move a slider meanwhile; this render uses the
    // values as they were when it started.
    const QuilletEffectParameters p = parameters;
    const QuilletRenderValues values (p, scale);
    auto& engine = EffectEngine::current();

    // A full-size render keeps nothing: its buffers are large, and the
    // preview renders after it start again from the preview source.
    const bool keep = ! renderContext->final;
    if (! keep)
    {
        stageCache->clear();
        releaseBoostedPhoto();
    }

    const SxImageRgbaBytes* merged = mergedStrokes (*source, *renderContext, p, keep);
    if (merged != strokes)
        strokes->copyPixelsFrom (*merged);

    reportProgress ("colour");
    engine.saturateContrastGamma (strokes, values.strokeSaturation, values.contrast, 0.0f, QuilletRenderValues::luminanceWeights);

    if (values.postSharpenAmount != 0.0f)
    {
        reportProgress ("edge sharpening");
        engine.unsharp (strokes, values.postSharpenRadius, values.postSharpenAmount);
    }

    if (renderContext->final)
    {
        // The strokes become the result (the buffers trade places instead
        // of copying); the old result buffer then holds the boosted photo.
        std::swap (resultImage, strokes);
        SxImageRgbaBytes* photo = strokes;
        strokes = nullptr;

        // A mask of zeros shows no photo: the composition would change
        // nothing, so the photo is not boosted at all.
        if (auto* mask = maskForSize (width, height); maskShowsPhoto (mask))
        {
            reportProgress ("photo through the mask");
            photo->copyPixelsFrom (*source);
            engine.saturateContrastGamma (photo, values.photoSaturation, values.contrast, 0.0f, QuilletRenderValues::luminanceWeights);
            compositeThroughMask (resultImage, photo, mask);
        }
        photo->release();
    }
    else
    {
        const auto tag = QuilletStageCache::tagOf (*source, scale, renderContext->fullSizeOrientation, (int) engine.kind());
        if (! sameSize (boostedPhoto, width, height) || ! stageCache->boostedPhotoFits (tag, p))
        {
            reportProgress ("photo colour");
            releaseBoostedPhoto();
            boostedPhoto = new SxImageRgbaBytes (*source);
            engine.saturateContrastGamma (boostedPhoto, values.photoSaturation, values.contrast, 0.0f, QuilletRenderValues::luminanceWeights);
            stageCache->noteBoostedPhoto (tag, p);
        }
        clearAll (resultImage);
    }
}

const SxImageRgbaBytes* QuilletEffect::mergedStrokes (const SxImageRgbaBytes& source, const RenderContext& context,
                                                      const QuilletEffectParameters& p, bool keep)
{
    const QuilletRenderValues values (p, context.scale);
    auto& engine = EffectEngine::current();
    SxImageRgbaBytes* work = resultImage;

    QuilletStageCache::SourceTag tag;
    auto redo = QuilletStageCache::Stage::orientation;
    if (keep)
    {
        tag = QuilletStageCache::tagOf (source, context.scale, context.fullSizeOrientation, (int) engine.kind());
        redo = stageCache->firstStageToRedo (tag, p);
        if (redo == QuilletStageCache::Stage::finishing)
            return stageCache->merged();
    }

    // Buffers released on the way out unless the cache took a reference.
    struct Owned
    {
        SxImageRgbaBytes* image = nullptr;
        ~Owned() { if (image != nullptr) image->release(); }
    };

    Owned smoothedOwned;
    const SxImageRgbaBytes* smoothed = stageCache->smoothed();

    if (redo <= QuilletStageCache::Stage::smoothed)
    {
        Owned orientationOwned;
        const SxImageRgbaBytes* orientation = stageCache->orientation();

        if (redo == QuilletStageCache::Stage::orientation)
        {
            reportProgress ("orientation");
            orientationOwned.image = reducedForOrientation (source, context.fullSizeOrientation);
            engine.orientationField (orientationOwned.image, context.fullSizeOrientation, values.orientationPreBlur,
                                     values.orientationSmoothing);
            orientation = orientationOwned.image;
            if (keep)
                stageCache->keepOrientation (orientationOwned.image, tag, p);
        }

        reportProgress ("detail");
        work->copyPixelsFrom (source);
        engine.labSharpen (work, values.labRadius, values.labLightness, values.labColour, values.labColour);
        if (values.darkStyle)
            invertColours (work);

        // The passes share the smoothing along the field: it is done once
        // here, after which neither the detail image nor the field is read
        // again; the detail image's buffer becomes the passes' scratch.
        const auto& first = values.passTemplate;
        smoothedOwned.image = engine.smoothAlongField (*work, orientation, first.flowLength, first.scale);
        smoothed = smoothedOwned.image;
        if (keep)
            stageCache->keepSmoothed (smoothedOwned.image, tag, p);
    }

    if (smoothed == nullptr)
        return strokes;

    StrokeSet set;
    set.flowLength = values.passTemplate.flowLength;
    set.scale = values.passTemplate.scale;
    for (int i = 1; i <= QuilletRenderValues::strokePassCount; ++i)
        set.passes.push_back (values.strokePass (i));

    // A preview draws into a buffer of its own, kept for the next render;
    // a full-size render straight into the stroke image.
    Owned mergedOwned;
    SxImageRgbaBytes* merged = strokes;
    if (keep)
    {
        mergedOwned.image = new SxImageRgbaBytes (source.width, source.height);
        merged = mergedOwned.image;
    }

    reportProgress ("stroke pass 1 of " + juce::String (QuilletRenderValues::strokePassCount));
    engine.drawStrokes (*merged, *smoothed, set, work, [this] (int done, int count)
    {
        if (done < count)
            reportProgress ("stroke pass " + juce::String (done + 1) + " of " + juce::String (count));
    });

    // Inverted back: the lighten merge of inverted strokes keeps the darkest.
    if (values.darkStyle)
        invertColours (merged);

    if (keep)
        stageCache->keepMerged (merged, tag, p);
    return merged;
}

SxImageRgbaBytes* QuilletEffect::getRenderedImage (RenderContext* renderContext)
{
    // A preview composes from the kept strokes: without them (after a final
    // render, or when they no longer fit) it must render again.
    if (renderContext != nullptr && ! renderContext->final && renderContext->image != nullptr
        && ! sameSize (strokes, renderContext->image->width, renderContext->image->height))
        setDirty (true);

    renderWhenNeeded (renderContext);

    if (renderContext == nullptr || renderContext->final || resultImage == nullptr || strokes == nullptr)
        return resultImage;

    const auto region = renderContext->regionWithin (resultImage->width, resultImage->height);
    if (region.truncatedWidth() <= 0 || region.truncatedHeight() <= 0)
        return resultImage;

    copyRect (resultImage, strokes, region, (int) region.left, (int) region.top);

    auto* mask = maskForSize (resultImage->width, resultImage->height);
    if (mask != nullptr && boostedPhoto != nullptr)
        compositeThroughMask (resultImage, boostedPhoto, mask, region);

    return resultImage;
}

void QuilletEffect::writeDefaultPresets (const juce::File& presetFolder)
{
    DefaultPresets::write (presetFolder);
}
