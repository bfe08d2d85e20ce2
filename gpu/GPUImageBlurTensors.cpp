/*
 * Builds two programs from one pair of shader texts and keeps their sample spacing equal.
 */
#include "gpu/GPUImageBlurTensors.h"

#include "gpu/GPUImageFragmentTexts.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/ShaderSources.h"

void GPUImageBlurTensors::prepare()
{
    const juce::String vertex = ShaderSources::text ("GPUImageBlurTensors.vert");
    const juce::String fragment =
        GPUImageFragmentTexts::withPrelude ({ "GPUImageTensorEncoding.glsl", "GPUImageBlurTensors.frag" });

    initTwoPass (vertex, fragment, vertex, fragment);
    blurSpreadUniform = program->findUniform ("blurSpread");
    secondBlurSpreadUniform = secondProgram->findUniform ("blurSpread");
    // Needs both uniform locations from above, and replaces a spacing chosen before prepare.
    setBlurSpread (1.0f);
}

void GPUImageBlurTensors::setBlurSpread (float value)
{
    blurSpread = value;

    if (program == nullptr || secondProgram == nullptr)
        return;

    GPUImageOpenGLESContext::makeCurrent();
    // glUniform1f writes to the program in use, so each program is activated before its own
    // location is set.
    program->activate();

    if (blurSpreadUniform >= 0)
        glUniform1f (blurSpreadUniform, value);

    secondProgram->activate();

    if (secondBlurSpreadUniform >= 0)
        glUniform1f (secondBlurSpreadUniform, value);
}
