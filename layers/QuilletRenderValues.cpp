/*
 * Turns the effect's parameters and the render scale into the amounts and radii used by the
 * render. The constructor works everything out once, and strokePass then hands out copies of the
 * shared pass values with the angle filled in. Lengths and radii in pixels grow with the scale;
 * most strengths do not depend on it.
 */
#include "layers/QuilletRenderValues.h"

#include <cmath>

QuilletRenderValues::QuilletRenderValues (const QuilletEffectParameters& p, float renderScale)
    : scale (renderScale)
{
    orientationSmoothing = p.smoothing * 30.0f;

    // The parameters are clamped on every way in; the index is guarded again
    // because it addresses a table.
    const int detailStyle = juce::jlimit (0, (int) detailRadii.size() - 1, p.preSharpenSize);
    labRadius = detailRadii[(size_t) detailStyle] * scale;
    labLightness = (p.preSharpen * 0.9f + 0.1f) * 3.0f;
    labColour = p.colorizeEdges * 5.0f;

    // The 0.1 is added in double precision, as the look was tuned with.
    passTemplate.flowLength = (float) (((double) (p.smoothing * 0.9f) + 0.1) * 10.0);
    passTemplate.strokeLength = (p.strokeLength * 0.95f + 0.05f) * 25.0f * scale;
    passTemplate.detailRadius = 1.5f * scale;
    // More pre-sharpening lowers this amount. The initial parameters give 0.85 * 0.65 * 0.4 * 6,
    // about 1.33.
    passTemplate.detailAmount = (p.preSharpen * -0.6f + 1.0f) * (p.strokeLength * 0.7f + 0.3f) * (p.sharpen * 0.8f + 0.2f) * 6.0f;
    passTemplate.glowRadius = 7.5f * scale;
    passTemplate.glowAmount = (p.brightenLight * 0.75f + 0.0f) * 2.0f;
    passTemplate.scale = scale;

    strokeSaturation = p.saturation * 1.8f + 0.2f + 1.0f;
    photoSaturation = p.saturation * 2.0f;
    contrast = p.contrast;

    postSharpenAmount = p.postSharpen;
    postSharpenRadius = 1.5f * scale;

    darkStyle = p.strokeStyle == QuilletEffectParameters::darkTaperStyle;
}

double QuilletRenderValues::strokeAngle (int index)
{
    const double pi = juce::MathConstants<double>::pi;
    // For index 1, 1/12 + 1/24 is an eighth of 180 degrees; 22.5 - 90 gives -67.5.
    return ((double) index / 12.0 + (double) 0.041666668f) * pi - pi / 2.0;
}

QuilletRenderValues::StrokePass QuilletRenderValues::strokePass (int index) const
{
    StrokePass pass = passTemplate;
    pass.angle = strokeAngle (index);
    return pass;
}
