#pragma once

#include "imaging/EffectEngine.h"

/** The effect's operations computed natively on the CPU, for machines
    without OpenGL (and on request). The same operations as the shader
    chains, with their semantics: the blurs follow
    the shaders' box designs (exact weights for short blurs, running-sum
    boxes of the same spread for long ones), the streak runs along its angle
    through sheared rows, Lab goes through small tables, and every stage
    runs on all cores. */
class CpuEffectEngine : public EffectEngine
{
public:
    Kind kind() const override { return Kind::cpu; }
    bool usesGl() const override { return fieldOnGpu; }

    /** With true, the direction field and the smoothing along it come from
        the shader chains (a GL context must be available). */
    void setFieldOnGpu (bool onGpu) { fieldOnGpu = onGpu; }

    SxImageRgbaBytes* smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                        float flowLength, float scale) override;

    /** One stroke pass of smoothed into result (the CPU counterpart of
        StrokePassSession::pass; tests compare the two). */
    static bool strokePass (const SxImageRgbaBytes& smoothed, SxImageRgbaBytes& result, const StrokePassValues& pass);

protected:
    bool orientationFieldOf (SxImageRgbaBytes& image, bool fullSize, float preBlur, float smoothing) override;
    bool labSharpenOf (SxImageRgbaBytes& image, float radius, float lightness, float colourA, float colourB) override;
    bool unsharpOf (SxImageRgbaBytes& image, float radius, float amount) override;
    bool saturateContrastGammaOf (SxImageRgbaBytes& image, float saturation, float contrast, float gamma,
                                  const std::array<float, 4>& weights) override;
    std::unique_ptr<StrokePasses> startStrokePasses (const SxImageRgbaBytes& smoothed, float flowLength, float scale) override;

private:
    bool fieldOnGpu = false;
};
