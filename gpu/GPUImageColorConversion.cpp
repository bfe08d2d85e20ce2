/*
 * Builds the program of a Lab conversion from the shared functions and one body file.
 */
#include "gpu/GPUImageColorConversion.h"

#include "gpu/GPUImageFragmentTexts.h"

GPUImageColorConversion::GPUImageColorConversion()
{
    // Obtaining the program reads this flag, so it has to be set before initConversion.
    setUsesProgramCache (true);
}

bool GPUImageColorConversion::initConversion (const char* bodyFileName)
{
    return initFragmentShader (GPUImageFragmentTexts::withPrelude ({ "GPUImageLabFunctions.glsl", bodyFileName }));
}
