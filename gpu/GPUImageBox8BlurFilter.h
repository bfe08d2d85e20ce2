#pragma once

#include "gpu/GPUImageBox4BlurFilter.h"

/** Per pass the centre (weight 0.5) and samples at 1.5, 3.5, 5.5 and 7.5
    times blurSpread texels to each side (weight 1 each), divided by 8.5: with
    blurSpread 1 a box of 8 texels to each side. Larger spreads widen the box
    without adding samples. */
class GPUImageBox8BlurFilter : public GPUImageBox4BlurFilter
{
public:
    bool setUp (bool alphaWeighted) override;
};
