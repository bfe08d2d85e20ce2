#pragma once

#include "gpu/GPUImageColorConversion.h"

/** Red, green and blue to CIE L*a*b* (D65, sRGB companding), scaled into
    0..1 as GPUImageLabFunctions.glsl states, lightness first; alpha unchanged.
    Each pixel gets the 8-bit Lab code that converts back closest to it. */
class GPUImageRGBToLabColorConversion : public GPUImageColorConversion
{
public:
    void prepare() override;
};
