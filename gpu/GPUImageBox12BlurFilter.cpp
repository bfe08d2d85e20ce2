/*
 * Reuses the Box4 set-up with its own pair of shader files.
 */
#include "gpu/GPUImageBox12BlurFilter.h"

bool GPUImageBox12BlurFilter::setUp (bool shouldWeightAlpha)
{
    return setUpFromShaderFiles (shouldWeightAlpha, "GPUImageBox12BlurFilter.vert", "GPUImageBox12BlurFilter.frag");
}
