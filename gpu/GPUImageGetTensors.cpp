/*
 * Builds the program from its own vertex shader and a fragment text that puts the encoding file
 * before the body.
 */
#include "gpu/GPUImageGetTensors.h"

#include "gpu/GPUImageFragmentTexts.h"
#include "gpu/ShaderSources.h"

void GPUImageGetTensors::prepare()
{
    initShaders (ShaderSources::text ("GPUImageGetTensors.vert"),
                 GPUImageFragmentTexts::withPrelude ({ "GPUImageTensorEncoding.glsl", "GPUImageGetTensors.frag" }));
}
