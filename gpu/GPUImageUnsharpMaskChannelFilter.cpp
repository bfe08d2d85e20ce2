/*
 * Builds the shared blur-and-combine group, then stores a separate sharpening amount for each
 * colour channel in the combining filter.
 */
#include "gpu/GPUImageUnsharpMaskChannelFilter.h"

#include "gpu/GPUImageTwoInputFilter.h"

void GPUImageUnsharpMaskChannelFilter::setUp (float radius, float red, float green, float blue)
{
    auto& combine = buildSharpening (radius, "UnsharpMaskChannelFilter", "GPUImageUnsharpMaskChannelFilter.frag");
    combine.storeFloat ("intensityRed", red);
    combine.storeFloat ("intensityGreen", green);
    combine.storeFloat ("intensityBlue", blue);
}
