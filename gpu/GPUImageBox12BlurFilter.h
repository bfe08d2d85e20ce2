#pragma once

#include "gpu/GPUImageBox4BlurFilter.h"

/** Per pass the centre (weight 0.5) and samples at 1.5, 3.5, ... 11.5 texels
    to each side (weight 1 each), divided by 12.5: a box of 12 texels to each
    side. Its sample distances are fixed; blurSpread is not used. */
class GPUImageBox12BlurFilter : public GPUImageBox4BlurFilter
{
public:
    bool setUp (bool alphaWeighted) override;
};
