/*
 * Gives shaders that sample neighbouring pixels the size of one texel in texture coordinates, plus
 * an optional strength. Uniforms a shader lacks have location -1 and are skipped.
 */
#include "gpu/GPUImageTextureSamplingFilter.h"

#include "gpu/GPUImageOpenGLESContext.h"

bool GPUImageTextureSamplingFilter::initShaders (const juce::String& vertexSource, const juce::String& fragmentSource)
{
    const bool usable = GPUImageFilter::initShaders (vertexSource, fragmentSource);
    texelWidthUniform = program->findUniform ("texelWidth");
    texelHeightUniform = program->findUniform ("texelHeight");
    strengthUniform = program->findUniform ("strength");
    return usable;
}

void GPUImageTextureSamplingFilter::sizeChanged (GPUImageSize size)
{
    // An empty size would divide by zero below. For 400 by 200 the steps are 0.0025 and 0.005.
    if (program == nullptr || size.isEmpty())
        return;

    program->activate();

    if (texelWidthUniform >= 0)
        glUniform1f (texelWidthUniform, 1.0f / size.width);
    if (texelHeightUniform >= 0)
        glUniform1f (texelHeightUniform, 1.0f / size.height);
}

void GPUImageTextureSamplingFilter::setStrength (float value)
{
    // A value set before the program exists is dropped, not remembered.
    if (program == nullptr || strengthUniform < 0)
        return;

    GPUImageOpenGLESContext::makeCurrent();
    program->activate();
    glUniform1f (strengthUniform, value);
}
