/*
 * Builds both passes from one shader pair and sends each new blurSize to both programs, so that a
 * single setter changes the two directions together.
 */
#include "gpu/GPUImageFractionalBoxBlurFilter.h"

GPUImageFractionalBoxBlurFilter::GPUImageFractionalBoxBlurFilter()
{
    setUsesProgramCache (true);
}

bool GPUImageFractionalBoxBlurFilter::setUp (bool shouldWeightAlpha)
{
    alphaWeighted = shouldWeightAlpha;
    const bool usable = initBothPassesFromFiles ("GPUImageFractionalBoxBlurFilter.vert",
                                                 "GPUImageFractionalBoxBlurFilter.frag", "blurSize",
                                                 blurSizeUniform, secondBlurSizeUniform);
    // A second set-up returns blurSize to 1 as well, so callers set their own value afterwards.
    setBlurSize (1.0f);
    return usable;
}

void GPUImageFractionalBoxBlurFilter::setBlurSize (float value)
{
    blurSize = value;
    storeFloatForBothPasses ("blurSize", value);
}
