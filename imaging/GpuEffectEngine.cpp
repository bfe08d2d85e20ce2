/*
 * Most calls are handed straight to free functions of the same name, which edit the image in
 * place. Stroke rendering is the part with logic of its own: smoothAlongField makes the smoothed
 * image, and drawStrokes takes such an image and renders one pass per stroke entry. Pass results
 * are gathered in a single merged image, so only one extra buffer is needed however many passes
 * there are.
 */
#include "imaging/GpuEffectEngine.h"

#include "imaging/StrokePassSession.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledImageOperations.h"

#include <memory>

// The leading :: is essential here and in the next three methods: without it the name would find
// the member itself, which would call itself without end.
void GpuEffectEngine::orientationField (SxImageRgbaBytes* image, bool fullSize, float preBlur, float smoothing)
{
    ::orientationField (image, fullSize, preBlur, smoothing);
}

void GpuEffectEngine::labSharpen (SxImageRgbaBytes* image, float radius, float lightness, float colourA, float colourB)
{
    ::labSharpen (image, radius, lightness, colourA, colourB);
}

void GpuEffectEngine::unsharp (SxImageRgbaBytes* image, float radius, float amount)
{
    ::unsharp (image, radius, amount);
}

void GpuEffectEngine::saturateContrastGamma (SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                                             const std::array<float, 4>& weights)
{
    ::saturateContrastGamma (image, saturation, contrast, gamma, weights);
}

SxImageRgbaBytes* GpuEffectEngine::smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                                     float flowLength, float scale)
{
    // The session is a temporary that ends with this statement, so the returned image has to
    // outlive it.
    return StrokePassSession (&source, orientation, flowLength, scale).shareSmoothedSource();
}

void GpuEffectEngine::drawStrokes (SxImageRgbaBytes& merged, const SxImageRgbaBytes& smoothed, const StrokeSet& strokes,
                                   SxImageRgbaBytes* scratch, const PassDone& passDone)
{
    if (smoothed.isEmpty() || strokes.passes.empty())
        return;

    // The session only reads the smoothed image.
    const StrokePassSession session (const_cast<SxImageRgbaBytes&> (smoothed), strokes.flowLength, strokes.scale);

    // A single pass never touches scratch, so null is fine then; with more passes a missing one is
    // made here and freed on return.
    std::unique_ptr<SxImageRgbaBytes> ownScratch;
    if (scratch == nullptr && strokes.passes.size() > 1)
    {
        ownScratch = std::make_unique<SxImageRgbaBytes> (smoothed.width, smoothed.height);
        scratch = ownScratch.get();
    }

    const int count = (int) strokes.passes.size();
    for (int i = 0; i < count; ++i)
    {
        // Every pass overwrites the whole of its result: the first goes
        // straight into the merged image, the others are merged into it.
        const auto& v = strokes.passes[(size_t) i];
        auto* target = i == 0 ? &merged : scratch;
        session.pass (target, v.strokeLength, v.angle, v.detailRadius, v.detailAmount, v.glowRadius, v.glowAmount);
        // Merging has to follow each later pass at once, because the next pass overwrites scratch.
        if (i > 0)
            lightenCombine (&merged, scratch, 1.0f);
        // Reported after the merge and counted from 1: three passes give (1, 3), (2, 3), (3, 3).
        if (passDone)
            passDone (i + 1, count);
    }
}
