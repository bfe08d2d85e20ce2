#pragma once

#include "layers/QuilletEffectParameters.h"

#include <cstdint>

class SxImageRgbaBytes;

/** What a preview render of the line-art effect keeps for the next one: the
    orientation field, the detail image smoothed along it (the passes'
    shared start) and the merged strokes before the finishing, each tagged
    with the photo, scale and parameters it was made from. A render redoes
    only the stages downstream of what changed:

        smoothing                                        -> everything
        preSharpen, preSharpenSize, colorizeEdges,
        strokeStyle                                      -> detail onwards
        strokeLength, sharpen, brightenLight             -> the passes
        saturation, contrast, postSharpen                -> finishing only

    The colour-boosted photo the mask shows (saturation and contrast) is
    tagged here too; the effect keeps that buffer itself. Full-size renders
    keep nothing. Buffers are owned (one reference each). */
class QuilletStageCache
{
public:
    /** Which photo a stage was made from: where it lies, its size, a hash
        of its pixels (so a photo changed in place is never mistaken for the
        old one), the render scale, how the field was computed and which
        engine ran. */
    struct SourceTag
    {
        const void* address = nullptr;
        int width = 0;
        int height = 0;
        uint64_t contentHash = 0;
        float scale = 0.0f;
        bool fullSizeOrientation = false;
        /** The engine that made the stage (the two differ slightly). */
        int engine = 0;

        bool operator== (const SourceTag& other) const;
        bool operator!= (const SourceTag& other) const { return ! (*this == other); }
    };

    static SourceTag tagOf (const SxImageRgbaBytes& source, float scale, bool fullSizeOrientation, int engine);

    /** The stages in render order; finishing is always redone. */
    enum class Stage
    {
        orientation,
        smoothed,
        merged,
        finishing
    };

    QuilletStageCache() = default;
    ~QuilletStageCache();
    QuilletStageCache (const QuilletStageCache&) = delete;
    QuilletStageCache& operator= (const QuilletStageCache&) = delete;

    /** The first stage a render of source with p must redo. */
    Stage firstStageToRedo (const SourceTag& source, const QuilletEffectParameters& p) const;

    /** Each keep takes one reference to image and drops the stages that
        depend on it. */
    void keepOrientation (SxImageRgbaBytes* image, const SourceTag& source, const QuilletEffectParameters& p);
    void keepSmoothed (SxImageRgbaBytes* image, const SourceTag& source, const QuilletEffectParameters& p);
    void keepMerged (SxImageRgbaBytes* image, const SourceTag& source, const QuilletEffectParameters& p);

    SxImageRgbaBytes* orientation() const { return orientationImage; }
    SxImageRgbaBytes* smoothed() const { return smoothedImage; }
    SxImageRgbaBytes* merged() const { return mergedImage; }

    /** Whether a boosted photo made for boostedTag matches source and p. */
    bool boostedPhotoFits (const SourceTag& source, const QuilletEffectParameters& p) const;
    void noteBoostedPhoto (const SourceTag& source, const QuilletEffectParameters& p);
    void forgetBoostedPhoto() { haveBoostedTag = false; }

    /** Drops every kept image and tag. */
    void clear();

    /** How many buffers are kept (tests). */
    int keptImageCount() const;

private:
    struct Made
    {
        SourceTag source;
        QuilletEffectParameters parameters;
    };

    static void drop (SxImageRgbaBytes*& image);
    static void keep (SxImageRgbaBytes*& slot, SxImageRgbaBytes* image);

    SxImageRgbaBytes* orientationImage = nullptr;
    SxImageRgbaBytes* smoothedImage = nullptr;
    SxImageRgbaBytes* mergedImage = nullptr;
    Made orientationMade, smoothedMade, mergedMade, boostedMade;
    bool haveBoostedTag = false;
};
