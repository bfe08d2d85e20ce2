/*
 * Smooths a source image once along an orientation field, then draws any number of stroke passes
 * from the result. One constructor runs the tiled smoothing, the other adopts an image that is
 * already smoothed. Either way the image sits in smoothed, which pass only reads, so passes do not
 * build on one another and may run in any order. An empty source leaves smoothed null, and pass
 * and shareSmoothedSource test for that.
 */
#include "imaging/StrokePassSession.h"

#include "gpu/GPUImageAnisotropicSmooth.h"
#include "gpu/GPUImageLabToRGBColorConversion.h"
#include "gpu/GPUImageMotionBlur.h"
#include "gpu/GPUImageRGBToLabColorConversion.h"
#include "imaging/GpuFilterChain.h"
#include "imaging/GpuTiling.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledFilterSetUp.h"

#include <algorithm>

using namespace TiledFilterSetUp;

namespace
{
/** The orientation field a smoothing tile reads, always at the tile's size:
    the smoothing also reads the field between pixels, where a field at its
    own (smaller) size would be interpolated differently in every tile. So
    one tile or many, each pixel sees the same field. */
const SxImageRgbaBytes* fieldFor (GpuFilterChain& chain, const SxImageRgbaBytes* field, const GpuTile& tile)
{
    // A field that already matches a tile covering the whole image is used as it is, without a
    // copy.
    if (field == nullptr || (tile.coversWholeImage() && field->width == tile.imageWidth && field->height == tile.imageHeight))
        return field;

    return chain.keep (companionTile (*field, tile.imageWidth, tile.imageHeight, tile.outer));
}
} // namespace

StrokePassSession::StrokePassSession (const SxImageRgbaBytes* source, const SxImageRgbaBytes* orientation,
                                      float length, float documentScale)
    : flowLength (length), scale (documentScale)
{
    if (source == nullptr || source->isEmpty())
        return;

    smoothed.reset (new SxImageRgbaBytes());

    // Each smoothing step reads the field again and moves up to scale pixels.
    const double flowReach = std::max ((double) flowLength, 1.0) * (double) scale + 2.0;

    runTiledInto (smoothed.get(), source, [&] (GpuFilterChain& chain, const GpuTile& tile)
    {
        chain.append (cachedFilter<GPUImageAnisotropicSmooth> (true))->setUp (spanOf (fieldFor (chain, orientation, tile)), flowLength, scale);
    },
    largestTile, 2.1 * flowReach);
}

StrokePassSession::StrokePassSession (SxImageRgbaBytes& alreadySmoothed, float length, float documentScale)
    : flowLength (length), scale (documentScale)
{
    if (alreadySmoothed.isEmpty())
        return;

    // The session takes a reference of its own, because Release gives one up when smoothed goes.
    alreadySmoothed.retain();
    smoothed.reset (&alreadySmoothed);
}

StrokePassSession::~StrokePassSession() = default;

// Drops one reference instead of deleting, so an image shared with others outlives the session.
void StrokePassSession::Release::operator() (SxImageRgbaBytes* image) const
{
    if (image != nullptr)
        image->release();
}

SxImageRgbaBytes* StrokePassSession::shareSmoothedSource() const
{
    if (smoothed == nullptr)
        return nullptr;

    smoothed->retain();
    return smoothed.get();
}

void StrokePassSession::pass (SxImageRgbaBytes* result, float strokeLength, double angle, float detailRadius,
                              float detailAmount, float glowRadius, float glowAmount) const
{
    if (result == nullptr || smoothed == nullptr)
        return;

    // The largest distance decides, not the sum: a stroke of 30 with radii 2 and 12 and a flow of
    // 4 * 2 gives 30.
    const double reach = std::max ({ (double) strokeLength, (double) detailRadius, (double) glowRadius,
                                     (double) flowLength * (double) scale });

    runTiledInto (result, smoothed.get(), [&] (GpuFilterChain& chain, const GpuTile&)
    {
        auto* streak = chain.append (cachedFilter<GPUImageMotionBlur> (true));
        streak->setUp (0, strokeLength);
        streak->setAngle ((float) angle);
        streak->setIterations (1);

        chain.append (unsharpMask (detailRadius, detailAmount, "unSharpMaskFilter1"));
        // The glow step must stay between the two Lab conversions: its zero amounts leave the
        // colour channels unsharpened, so only lightness changes.
        chain.append (preparedFilter<GPUImageRGBToLabColorConversion>());
        chain.append (channelUnsharpMask (glowRadius, glowAmount, 0.0f, 0.0f, "unSharpMaskFilter2"));
        chain.append (preparedFilter<GPUImageLabToRGBColorConversion>());
    },
    largestTile, 2.1 * reach);
}
