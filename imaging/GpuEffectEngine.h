/*
 * Declares the engine that runs the operations as shader chains; callers reach it through
 * EffectEngine, whose public methods check the input and then call the protected overrides here.
 */
#pragma once

#include "imaging/EffectEngine.h"

/** The engine made of the tiled shader chains (TiledImageOperations,
    StrokePassSession): the reference look. */
class GpuEffectEngine : public EffectEngine
{
public:
    /* The base class derives name() and usesGl() from this value, so they give "gpu" and true
       without overrides. */
    Kind kind() const override { return Kind::gpu; }

    SxImageRgbaBytes* smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                        float flowLength, float scale) override;

protected:
    bool orientationFieldOf (SxImageRgbaBytes& image, bool fullSize, float preBlur, float smoothing) override;
    bool labSharpenOf (SxImageRgbaBytes& image, float radius, float lightness, float colourA, float colourB) override;
    bool unsharpOf (SxImageRgbaBytes& image, float radius, float amount) override;
    bool saturateContrastGammaOf (SxImageRgbaBytes& image, float saturation, float contrast, float gamma,
                                  const std::array<float, 4>& weights) override;
    /* The returned object works from smoothed, which must stay alive until the last draw. */
    std::unique_ptr<StrokePasses> startStrokePasses (const SxImageRgbaBytes& smoothed, float flowLength, float scale) override;
};
