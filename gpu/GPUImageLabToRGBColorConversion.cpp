/*
 * Hands the conversion's fragment file to the base class to build the program.
 */
#include "gpu/GPUImageLabToRGBColorConversion.h"

void GPUImageLabToRGBColorConversion::prepare()
{
    initConversion ("GPUImageLabToRGBColorConversion.frag");
}
