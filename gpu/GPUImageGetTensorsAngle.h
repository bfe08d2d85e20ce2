#pragma once

#include "gpu/GPUImageTextureSamplingFilter.h"

/** The last stage of the orientation field: the dominant direction of the
    smoothed structure tensor, along the structure, stored as the doubled angle
    (0.5 + 0.5 cos 2θ, 0.5 + 0.5 sin 2θ) with the coherence in the third channel
    and 1 in the fourth (after swizzleIn), θ measured in pixel coordinates
    (x right, y down the rows). The encoding survives 8-bit storage, reduction
    and linear interpolation; GPUImageAnisotropicSmooth reads it. */
class GPUImageGetTensorsAngle : public GPUImageTextureSamplingFilter
{
public:
    void prepare() override;
};
