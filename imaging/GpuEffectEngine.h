/*
 * Declares the engine that answers EffectEngine calls with GPU work; it adds no data members, so
 * whatever a call needs comes in through its arguments.
 */
#pragma once

#include "imaging/EffectEngine.h"

/** The engine made of the tiled shader chains (TiledImageOperations,
    StrokePassSession): the reference look. */
class GpuEffectEngine : public EffectEngine
{
public:
    Kind kind() const override { return Kind::gpu; }

    void orientationField (SxImageRgbaBytes* image, bool fullSize, float preBlur, float smoothing) override;
    void labSharpen (SxImageRgbaBytes* image, float radius, float lightness, float colourA, float colourB) override;
    void unsharp (SxImageRgbaBytes* image, float radius, float amount) override;
    void saturateContrastGamma (SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                                const std::array<float, 4>& weights) override;
    SxImageRgbaBytes* smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                        float flowLength, float scale) override;
    /* An empty smoothed image or a set without passes leaves merged untouched and never calls
       passDone. scratch may be null; if given, its content is lost as soon as there is a second
       pass. */
    void drawStrokes (SxImageRgbaBytes& merged, const SxImageRgbaBytes& smoothed, const StrokeSet& strokes,
                      SxImageRgbaBytes* scratch, const PassDone& passDone) override;
};
