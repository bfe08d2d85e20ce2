/*
 * Hands the shared box-blur set-up its own pair of shader file names.
 */
#include "gpu/GPUImageBox8BlurFilter.h"

bool GPUImageBox8BlurFilter::setUp (bool shouldWeightAlpha)
{
    return setUpFromShaderFiles (shouldWeightAlpha, "GPUImageBox8BlurFilter.vert", "GPUImageBox8BlurFilter.frag");
}
