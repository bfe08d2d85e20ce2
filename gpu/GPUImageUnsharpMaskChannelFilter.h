#pragma once

#include "gpu/GPUImageUnsharpMaskGroup.h"

/** Sharpens each colour channel by its own amount (used between colour-space
    conversions, where the three channels are Lab's), alpha kept. The
    combining program is cached as "UnsharpMaskChannelFilter". */
class GPUImageUnsharpMaskChannelFilter : public GPUImageUnsharpMaskGroup
{
public:
    /** red, green and blue are the amounts for texture channels 1, 2 and 3
        (after swizzleIn). */
    virtual void setUp (float radius, float red, float green, float blue);
};
