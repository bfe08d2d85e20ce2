/*
 * Adds a second input to a single-pass filter. Index 0 goes to the base class and sets the frame
 * size, while index 1 is only remembered here. Set-up looks up the second sampler and coordinate
 * attribute, and prepareExtraInputs hands the remembered texture and coordinates to the shader.
 */
#include "gpu/GPUImageTwoInputFilter.h"

#include "gpu/ShaderSources.h"

const juce::String& GPUImageTwoInputFilter::twoInputVertexShader()
{
    static const juce::String source = ShaderSources::text ("GPUImageTwoInputFilter.vert");
    return source;
}

bool GPUImageTwoInputFilter::initFragmentShader (const juce::String& fragmentSource)
{
    return initShaders (twoInputVertexShader(), fragmentSource);
}

// The base call comes first, as the look-ups below need the program it sets up.
bool GPUImageTwoInputFilter::initShaders (const juce::String& vertexSource, const juce::String& fragmentSource)
{
    const bool usable = GPUImageFilter::initShaders (vertexSource, fragmentSource);
    secondTextureCoordinateAttribute = program->findAttribute ("inputTextureCoordinate2");
    secondInputTextureUniform = program->findUniform ("inputImageTexture2");
    return usable;
}

void GPUImageTwoInputFilter::bindAttributes()
{
    GPUImageFilter::bindAttributes();
    program->bindAttribute ("inputTextureCoordinate2");
}

void GPUImageTwoInputFilter::takeInputTexture (GLuint texture, int index)
{
    if (index == 0)
    {
        GPUImageFilter::takeInputTexture (texture, index);
        // Texture 0 withdraws the first input, so freeInputIndex offers index 0 again.
        hasFirstInput = texture != 0;
    }
    else if (index == 1)
    {
        secondInputTexture = texture;
    }
}

void GPUImageTwoInputFilter::takeInputSize (GPUImageSize size, int index)
{
    if (index == 0)
        GPUImageFilter::takeInputSize (size, index);
}

int GPUImageTwoInputFilter::freeInputIndex()
{
    return hasFirstInput ? 1 : 0;
}

void GPUImageTwoInputFilter::prepareExtraInputs()
{
    bindTextureToSampler (secondInputTexture, 3, secondInputTextureUniform);

    // A shader without this attribute leaves -1, which cast to GLuint would be a huge, invalid
    // index.
    if (secondTextureCoordinateAttribute >= 0)
    {
        glEnableVertexAttribArray ((GLuint) secondTextureCoordinateAttribute);
        glVertexAttribPointer ((GLuint) secondTextureCoordinateAttribute, 2, GL_FLOAT, GL_FALSE, 0,
                               standardTextureCoordinates());
    }
}
