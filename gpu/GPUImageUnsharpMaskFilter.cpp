/*
 * Builds the shared sharpening group and stores one common amount in its combining filter.
 */
#include "gpu/GPUImageUnsharpMaskFilter.h"

#include "gpu/GPUImageTwoInputFilter.h"

void GPUImageUnsharpMaskFilter::setUp (float radius, float newIntensity)
{
    intensity = newIntensity;
    buildSharpening (radius, "UnsharpMaskFilter", "GPUImageUnsharpMaskFilter.frag").storeFloat ("intensity", intensity);
}
