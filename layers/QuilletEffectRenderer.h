#pragma once

#include "layers/QuilletEffectParameters.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>

class EffectEngine;
class QuilletEffectShared;
class QuilletStageCache;
class SxImageRgbaBytes;
struct RenderContext;

/** The line-art render of one effect object. Each render takes one snapshot
    of the live parameters (under their short lock) and works from it alone,
    so the controls may move meanwhile. It keeps the merged strokes and the
    colour-boosted photo between preview renders (so brushing recomposes a
    region without drawing again) and the stages of the last preview
    (QuilletStageCache), and it chooses the engine at its first render.

    Threads: render runs on the render thread (or the full-size one) under
    the render lock and the GPU lock, taken by lockForRender in that order;
    compose and the getters run there too, or on the message thread after
    the render finished. */
class QuilletEffectRenderer
{
public:
    QuilletEffectRenderer (const QuilletLiveParameters& parameters, QuilletEffectShared& shared);
    ~QuilletEffectRenderer();
    QuilletEffectRenderer (const QuilletEffectRenderer&) = delete;
    QuilletEffectRenderer& operator= (const QuilletEffectRenderer&) = delete;

    /** The render lock (one for the whole program: the GPU operations share
        one context and the effect objects of a document share the mask),
        then the GPU lock. */
    struct RenderLocks
    {
        RenderLocks();
        std::lock_guard<std::mutex> render;
        std::lock_guard<std::recursive_mutex> gpu;
    };

    /** Chooses the engine at the first call (before RenderLocks are taken:
        the choice may look at the GL context under locks of its own). */
    void chooseEngine();
    /** Renders with this engine from now on instead (tests). */
    void setEngine (EffectEngine& engine) noexcept { chosenEngine = &engine; }

    /** Renders the context's image into result (the layer's result buffer,
        already of the image's size; a final render trades it for the stroke
        buffer). Call under RenderLocks. False when an image operation
        failed; the kept images are then dropped. */
    bool render (const RenderContext& context, SxImageRgbaBytes*& result);
    /** After render: the GL context left existing but not current here, and
        the render time logged. */
    void finishRender();

    /** A preview's composition of the context's region into result: the
        kept strokes, with the boosted photo through the mask. */
    void compose (SxImageRgbaBytes& result, const RenderContext& context) const;

    const SxImageRgbaBytes* getStrokes() const noexcept { return strokes; }
    const SxImageRgbaBytes* getBoostedPhoto() const noexcept { return boostedPhoto; }

    /** Drops the kept strokes, boosted photo and stages (new photo, size). */
    void releaseImages();
    /** Drops the kept stages only. */
    void dropKeptStages();

    /** Told the stage of every render ("orientation", "stroke pass 3 of 12",
        ...) on the rendering thread. */
    using ProgressListener = std::function<void (const juce::String& stage)>;
    void setProgressListener (ProgressListener listener) { progressListener = std::move (listener); }

    /** Does once, ahead of the first render, the work every first render
        would otherwise start with (the GPU engine's Lab code table), under
        the render lock. The flag belongs to the one GL context. */
    static void warmUp();
    static bool isWarmedUp();

private:
    EffectEngine& engine() const { return *chosenEngine; }
    void reportProgress (const juce::String& stage);
    bool finish (const SxImageRgbaBytes& source, const RenderContext& context, const QuilletEffectParameters& p,
                 SxImageRgbaBytes*& result);
    /** The merged strokes before the finishing: kept from the last preview
        when source and parameters allow, else drawn (into the stage cache for
        a preview, straight into strokes for a full-size render); null when an
        operation failed. */
    const SxImageRgbaBytes* mergedStrokes (const SxImageRgbaBytes& source, const RenderContext& context,
                                           const QuilletEffectParameters& p, SxImageRgbaBytes& work, bool keep);
    void releaseStrokes();
    void releaseBoostedPhoto();

    const QuilletLiveParameters& liveParameters;
    QuilletEffectShared& shared;
    EffectEngine* chosenEngine = nullptr;
    bool usedGl = false;
    SxImageRgbaBytes* boostedPhoto = nullptr;
    SxImageRgbaBytes* strokes = nullptr;
    std::unique_ptr<QuilletStageCache> stageCache;
    ProgressListener progressListener;
};
