#pragma once

#include "imaging/EffectEngine.h"
#include "layers/QuilletEffectParameters.h"

#include <array>

/** Everything the line-art render hands to the image operations, worked out
    from the parameters and the render scale (the longer side of the rendered
    image / 1024, so a preview and the full-size picture get the same look).
    Kept apart from the render itself so the numbers can be checked without a
    GPU. */
struct QuilletRenderValues
{
    static constexpr int strokePassCount = 12;

    /** The twelve passes differ only in their angle; all share the
        smoothing along the field (flow length and scale). */
    struct StrokePass : StrokePassValues
    {
        float flowLength = 0.0f;
        float scale = 1.0f;
    };

    QuilletRenderValues (const QuilletEffectParameters& parameters, float scale);

    /** Pre-sharpening radius of each detail style before scaling: Sharp,
        Soft, Glow. */
    static constexpr std::array<float, 3> detailRadii { 7.0f, 15.0f, 45.0f };
    /** Luminance weights in the GPU's channel order (alpha, red, green, blue). */
    static constexpr std::array<float, 4> luminanceWeights { 0.0f, 0.2125f, 0.7154f, 0.0721f };

    float scale;

    // Direction field.
    float orientationPreBlur = 1.0f;
    float orientationSmoothing;

    // Detail sharpening in Lab.
    float labRadius;
    float labLightness;
    float labColour;

    /** The same for every pass except the angle (see strokePass). */
    StrokePass passTemplate;

    // Colour of the merged strokes and of the photo seen through the mask.
    float strokeSaturation;
    float photoSaturation;
    float contrast;

    /** 0 leaves the final unsharp step out. */
    float postSharpenAmount;
    float postSharpenRadius;

    bool darkStyle;

    /** Pass index from 1 to 12: angles from -67.5 to 97.5 degrees in steps
        of 15. */
    StrokePass strokePass (int index) const;
    static double strokeAngle (int index);
};
