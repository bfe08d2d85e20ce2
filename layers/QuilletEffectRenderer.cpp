#include "layers/QuilletEffectRenderer.h"

#include "gpu/GPUImageLabCodeTable.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/EffectEngine.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledImageOperations.h"
#include "layers/QuilletEffectShared.h"
#include "layers/QuilletRenderValues.h"
#include "layers/QuilletStageCache.h"
#include "layers/RenderContext.h"

#include <atomic>
#include <syslog.h>

namespace
{
std::mutex& renderLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<bool> warmedUp { false };

double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

bool sameSize (const SxImageRgbaBytes* image, int width, int height)
{
    return image != nullptr && image->width == width && image->height == height;
}

void release (SxImageRgbaBytes*& image)
{
    if (image != nullptr)
        image->release();
    image = nullptr;
}

/** Buffers released on the way out unless the cache took a reference. */
struct Owned
{
    SxImageRgbaBytes* image = nullptr;
    ~Owned() { release (image); }
};

/** The image the direction field is computed from: the source at the size
    the field works at (its longer side 1000 pixels unless the field is
    wanted at full size), made straight from the source so that no full-size
    copy is needed first. The field's own reduction to that size then copies
    exactly. */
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
} // namespace

QuilletEffectRenderer::RenderLocks::RenderLocks()
    : render (renderLock()), gpu (GPUImageOpenGLESContext::gpuLock())
{
}

QuilletEffectRenderer::QuilletEffectRenderer (const QuilletLiveParameters& parameters, QuilletEffectShared& sharedState)
    : liveParameters (parameters), shared (sharedState), stageCache (std::make_unique<QuilletStageCache>())
{
}

QuilletEffectRenderer::~QuilletEffectRenderer()
{
    releaseStrokes();
    releaseBoostedPhoto();
}

void QuilletEffectRenderer::chooseEngine()
{
    if (chosenEngine == nullptr)
        chosenEngine = &EffectEngine::current();
    usedGl = chosenEngine->usesGl();
}

void QuilletEffectRenderer::warmUp()
{
    if (warmedUp.load())
        return;
    const bool onGpu = EffectEngine::current().kind() == EffectEngine::Kind::gpu;

    const RenderLocks locks;
    if (onGpu)
    {
        if (GPUImageOpenGLESContext::acquireContext())
            GPUImageLabCodeTable::texture();
        // As after a render: the context stays, not current on this thread.
        GPUImageOpenGLESContext::resetUseCount();
    }
    warmedUp = true;
}

bool QuilletEffectRenderer::isWarmedUp()
{
    return warmedUp.load();
}

void QuilletEffectRenderer::reportProgress (const juce::String& stage)
{
    if (progressListener)
        progressListener (stage);
}

void QuilletEffectRenderer::releaseStrokes()
{
    release (strokes);
}

void QuilletEffectRenderer::releaseBoostedPhoto()
{
    release (boostedPhoto);
    stageCache->forgetBoostedPhoto();
}

void QuilletEffectRenderer::releaseImages()
{
    releaseStrokes();
    releaseBoostedPhoto();
    dropKeptStages();
}

void QuilletEffectRenderer::dropKeptStages()
{
    stageCache->clear();
}

void QuilletEffectRenderer::finishRender()
{
    const double started = shared.renderStartSeconds.exchange (0.0);
    syslog (LOG_INFO, "Total: %f %s", nowSeconds() - started, "");

    // Leave the shared context existing but not current on this thread, so
    // the next render may come from another thread.
    if (usedGl)
    {
        GPUImageOpenGLESContext::acquireContext();
        GPUImageOpenGLESContext::resetUseCount();
    }
}

bool QuilletEffectRenderer::render (const RenderContext& context, SxImageRgbaBytes*& result)
{
    if (shared.renderStartSeconds.load() == 0.0)
        shared.renderStartSeconds = nowSeconds();

    const SxImageRgbaBytes* source = context.image;
    if (source == nullptr || source->isEmpty() || result == nullptr || result->isEmpty())
        return true;

    if (strokes != nullptr && ! sameSize (strokes, source->width, source->height))
        releaseStrokes();
    if (strokes == nullptr)
        strokes = new SxImageRgbaBytes (source->width, source->height);

    // The message thread may move a slider meanwhile; this render uses the
    // values as they were when it started.
    const QuilletEffectParameters p = liveParameters.snapshot();

    // A full-size render keeps nothing: its buffers are large, and the
    // preview renders after it start again from the preview source.
    const bool keep = ! context.final;
    if (! keep)
    {
        stageCache->clear();
        releaseBoostedPhoto();
    }

    const SxImageRgbaBytes* merged = mergedStrokes (*source, context, p, *result, keep);
    if (merged == nullptr || ! finish (*source, context, p, result))
    {
        releaseImages();
        return false;
    }
    return true;
}

bool QuilletEffectRenderer::finish (const SxImageRgbaBytes& source, const RenderContext& context,
                                    const QuilletEffectParameters& p, SxImageRgbaBytes*& result)
{
    const QuilletRenderValues values (p, context.scale);
    const auto& weights = QuilletRenderValues::luminanceWeights;
    auto& ops = engine();

    reportProgress ("colour");
    bool done = ops.saturateContrastGamma (strokes, values.strokeSaturation, values.contrast, 0.0f, weights);

    if (values.postSharpenAmount != 0.0f)
    {
        reportProgress ("edge sharpening");
        done = ops.unsharp (strokes, values.postSharpenRadius, values.postSharpenAmount) && done;
    }

    if (context.final)
    {
        // The strokes become the result (the buffers trade places instead
        // of copying); the old result buffer then holds the boosted photo.
        std::swap (result, strokes);
        SxImageRgbaBytes* photo = strokes;
        strokes = nullptr;

        // A mask of zeros shows no photo: the composition would change
        // nothing, so the photo is not boosted at all.
        if (auto* mask = shared.maskForSize (source.width, source.height); QuilletEffectShared::showsPhoto (mask))
        {
            reportProgress ("photo through the mask");
            photo->copyPixelsFrom (source);
            done = ops.saturateContrastGamma (photo, values.photoSaturation, values.contrast, 0.0f, weights) && done;
            compositeThroughMask (result, photo, mask);
        }
        photo->release();
        return done;
    }

    const auto tag = QuilletStageCache::tagOf (source, context.scale, context.fullSizeOrientation, (int) ops.kind());
    if (! sameSize (boostedPhoto, source.width, source.height) || ! stageCache->boostedPhotoFits (tag, p))
    {
        reportProgress ("photo colour");
        releaseBoostedPhoto();
        boostedPhoto = new SxImageRgbaBytes (source);
        done = ops.saturateContrastGamma (boostedPhoto, values.photoSaturation, values.contrast, 0.0f, weights) && done;
        stageCache->noteBoostedPhoto (tag, p);
    }
    clearAll (result);
    return done;
}

const SxImageRgbaBytes* QuilletEffectRenderer::mergedStrokes (const SxImageRgbaBytes& source, const RenderContext& context,
                                                              const QuilletEffectParameters& p, SxImageRgbaBytes& work,
                                                              bool keep)
{
    const QuilletRenderValues values (p, context.scale);
    auto& ops = engine();

    QuilletStageCache::SourceTag tag;
    auto redo = QuilletStageCache::Stage::orientation;
    if (keep)
    {
        tag = QuilletStageCache::tagOf (source, context.scale, context.fullSizeOrientation, (int) ops.kind());
        redo = stageCache->firstStageToRedo (tag, p);
        if (redo == QuilletStageCache::Stage::finishing)
        {
            strokes->copyPixelsFrom (*stageCache->merged());
            return strokes;
        }
    }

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
            if (! ops.orientationField (orientationOwned.image, context.fullSizeOrientation, values.orientationPreBlur,
                                        values.orientationSmoothing))
                return nullptr;
            orientation = orientationOwned.image;
            if (keep)
                stageCache->keepOrientation (orientationOwned.image, tag, p);
        }

        reportProgress ("detail");
        work.copyPixelsFrom (source);
        if (! ops.labSharpen (&work, values.labRadius, values.labLightness, values.labColour, values.labColour))
            return nullptr;
        if (values.darkStyle)
            invertColours (&work);

        // The passes share the smoothing along the field: it is done once
        // here, after which neither the detail image nor the field is read
        // again; the detail image's buffer becomes the passes' scratch.
        const auto& first = values.passTemplate;
        smoothedOwned.image = ops.smoothAlongField (work, orientation, first.flowLength, first.scale);
        smoothed = smoothedOwned.image;
        if (smoothed == nullptr)
            return nullptr;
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
    const bool drawn = ops.drawStrokes (*merged, *smoothed, set, &work, [this] (int done, int count)
    {
        if (done < count)
            reportProgress ("stroke pass " + juce::String (done + 1) + " of " + juce::String (count));
    });
    if (! drawn)
        return nullptr;

    // Inverted back: the lighten merge of inverted strokes keeps the darkest.
    if (values.darkStyle)
        invertColours (merged);

    if (keep)
    {
        stageCache->keepMerged (merged, tag, p);
        strokes->copyPixelsFrom (*merged);
    }
    return strokes;
}

void QuilletEffectRenderer::compose (SxImageRgbaBytes& result, const RenderContext& context) const
{
    if (strokes == nullptr)
        return;

    const auto region = context.regionWithin (result.width, result.height);
    if (region.truncatedWidth() <= 0 || region.truncatedHeight() <= 0)
        return;

    copyRect (&result, strokes, region, (int) region.left, (int) region.top);

    auto* mask = shared.maskForSize (result.width, result.height);
    if (mask != nullptr && boostedPhoto != nullptr)
        compositeThroughMask (&result, boostedPhoto, mask, region);
}
