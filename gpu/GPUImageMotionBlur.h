#pragma once

#include "gpu/GPUImageRepeatedTwoPassFilter.h"

/** Streaks the image along a straight direction: each pass averages a box of
    half the length through the pixel along (cosa, sina), so the two passes
    together draw a tapered streak `length` texels long. Both passes sample
    along the same direction with the same texel size (1 / width, 1 / height),
    unlike the separable base class.

    The length is written into the shader text; use the program cache with
    source verification. Only variant 0 exists. */
class GPUImageMotionBlur : public GPUImageRepeatedTwoPassFilter
{
public:
    /** Builds both programs for this length, then setAngle (0) and setIterations (1). */
    virtual bool setUp (int variant, float length);
    /** The angle in radians, counter-clockwise as the picture is seen: both
        passes get "cosa" = cos θ, "sina" = -sin θ (rows run downwards) and
        "angle" = -θ, deferred to the next render. */
    virtual void setAngle (float radians);

    /** Both passes get texel offsets (1 / width, 1 / height). */
    void sizeChanged (GPUImageSize size) override;

    /** The length as written into the shader: two decimals ("20.00"),
        limited to 0 .. maxLength (non-numbers give 0.00). */
    static juce::String lengthText (float length);
    static constexpr double maxLength = 4096.0;

    int getVariant() const { return variant; }
    float getAngle() const { return angle; }

private:
    int variant = 0;
    float angle = 0.0f;
};
