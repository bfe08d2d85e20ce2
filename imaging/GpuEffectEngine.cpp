/*
 * Forwards each engine operation to the tiled shader functions or to a StrokePassSession. Values
 * and images arrive already checked by EffectEngine's public methods, so nothing is tested again
 * here. For strokes, one GpuStrokePasses object holds a session that serves all the draw calls of
 * a render.
 */
#include "imaging/GpuEffectEngine.h"

#include "imaging/StrokePassSession.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledImageOperations.h"

namespace
{
/** One session for all passes: its textures are recycled from pass to pass. */
class GpuStrokePasses : public EffectEngine::StrokePasses
{
public:
    GpuStrokePasses (const SxImageRgbaBytes& smoothed, float flowLength, float scale)
        // The session only reads the smoothed image.
        : session (const_cast<SxImageRgbaBytes&> (smoothed), flowLength, scale)
    {
    }

    bool draw (SxImageRgbaBytes& result, const StrokePassValues& v) override
    {
        // drawStrokes has already put the values through clampedPass, so they go on unchanged; a
        // false from the session ends the whole run of passes.
        return session.pass (&result, v.strokeLength, v.angle, v.detailRadius, v.detailAmount, v.glowRadius, v.glowAmount);
    }

private:
    const StrokePassSession session;
};
} // namespace

bool GpuEffectEngine::orientationFieldOf (SxImageRgbaBytes& image, bool fullSize, float preBlur, float smoothing)
{
    // The leading :: is essential: without it the name would find EffectEngine's member, which
    // calls this method again without end. The same holds for the three operations below.
    return ::orientationField (&image, fullSize, preBlur, smoothing);
}

bool GpuEffectEngine::labSharpenOf (SxImageRgbaBytes& image, float radius, float lightness, float colourA, float colourB)
{
    return ::labSharpen (&image, radius, lightness, colourA, colourB);
}

bool GpuEffectEngine::unsharpOf (SxImageRgbaBytes& image, float radius, float amount)
{
    return ::unsharp (&image, radius, amount);
}

bool GpuEffectEngine::saturateContrastGammaOf (SxImageRgbaBytes& image, float saturation, float contrast, float gamma,
                                               const std::array<float, 4>& weights)
{
    return ::saturateContrastGamma (&image, saturation, contrast, gamma, weights);
}

SxImageRgbaBytes* GpuEffectEngine::smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                                     float flowLength, float scale)
{
    // The session is a temporary that is gone once this statement ends; only the shared buffer
    // outlives it, and the caller owns that reference.
    return StrokePassSession (&source, orientation, flowLength, scale).shareSmoothedSource();
}

std::unique_ptr<EffectEngine::StrokePasses> GpuEffectEngine::startStrokePasses (const SxImageRgbaBytes& smoothed,
                                                                                float flowLength, float scale)
{
    return std::make_unique<GpuStrokePasses> (smoothed, flowLength, scale);
}
