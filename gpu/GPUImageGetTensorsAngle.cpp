/*
 * Builds the program from the prelude and one fragment body, supplying no vertex shader.
 */
#include "gpu/GPUImageGetTensorsAngle.h"

#include "gpu/GPUImageFragmentTexts.h"

void GPUImageGetTensorsAngle::prepare()
{
    initFragmentShader (GPUImageFragmentTexts::withPrelude ({ "GPUImageGetTensorsAngle.frag" }));
}
