#pragma once

#include "gpu/GPUImageUnsharpMaskGroup.h"

/** Sharpens red, green and blue alike: out = clamp(sharp + (sharp - blurred)
    * intensity, 0, 1), alpha kept. The combining program is cached as
    "UnsharpMaskFilter"; a named group names its blur (and through it the
    generated box blur) after itself. */
class GPUImageUnsharpMaskFilter : public GPUImageUnsharpMaskGroup
{
public:
    virtual void setUp (float radius, float intensity);

    float getIntensity() const { return intensity; }

private:
    float intensity = 0.0f;
};
