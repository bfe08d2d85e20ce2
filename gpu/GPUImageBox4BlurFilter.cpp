/*
 * Sets up both blur passes from one pair of shader files and gives them the same blurSpread.
 */
#include "gpu/GPUImageBox4BlurFilter.h"

GPUImageBox4BlurFilter::GPUImageBox4BlurFilter()
{
    setUsesProgramCache (true);
}

bool GPUImageBox4BlurFilter::setUpFromShaderFiles (bool shouldWeightAlpha, const char* vertexFile,
                                                   const char* fragmentFile)
{
    alphaWeighted = shouldWeightAlpha;
    const bool usable = initBothPassesFromFiles (vertexFile, fragmentFile, "blurSpread", blurSpreadUniform,
                                                 secondBlurSpreadUniform);
    // Follows the initialisation that fills in the uniform locations; a spacing set earlier goes
    // back to 1.0, whether or not the programs are usable.
    setBlurSpread (1.0f);
    return usable;
}

void GPUImageBox4BlurFilter::setBlurSpread (float value)
{
    blurSpread = value;
    storeFloatForBothPasses ("blurSpread", value);
}
