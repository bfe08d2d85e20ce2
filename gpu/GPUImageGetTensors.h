#pragma once

#include "gpu/GPUImageTextureSamplingFilter.h"

/** The first stage of the orientation field: the local structure tensor of
    the image (products of its horizontal and vertical differences, from the
    four direct neighbours), encoded into the four 8-bit channels as
    GPUImageTensorEncoding.glsl describes. */
class GPUImageGetTensors : public GPUImageTextureSamplingFilter
{
public:
    /** Builds the program (the four-neighbour vertex shader and the tensor body). */
    void prepare() override;
};
