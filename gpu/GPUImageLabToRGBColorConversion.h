#pragma once

#include "gpu/GPUImageColorConversion.h"

/** Scaled CIE L*a*b* (GPUImageLabFunctions.glsl) back to red, green and
    blue; alpha unchanged. Inverts GPUImageRGBToLabColorConversion within two
    levels per channel. */
class GPUImageLabToRGBColorConversion : public GPUImageColorConversion
{
public:
    void prepare() override;
};
