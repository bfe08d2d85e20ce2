/*
 * Builds a shader with the flow length and step size written in as literals, then renders with a
 * CPU field uploaded as an extra texture. setUp keeps only the span and looks up the sampler; the
 * pixels are read in renderPass, so setUp has to come first. The texture lives for one renderPass
 * call, and prepareExtraInputs binds it to the sampler.
 */
#include "gpu/GPUImageAnisotropicSmooth.h"

#include "gpu/GPUImageFragmentTexts.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageTexturePool.h"
#include "gpu/ShaderSources.h"

namespace
{
constexpr int tensorTextureUnit = 4;
}

GPUImageAnisotropicSmooth::~GPUImageAnisotropicSmooth()
{
    deleteTensorTexture();
}

juce::String GPUImageAnisotropicSmooth::flowLengthText (float flowLength)
{
    // The cast drops the fraction after limiting: 0.4 gives "1", 7.9 gives "7" and 600 gives
    // "512".
    const double steps = GPUImageFragmentTexts::limited (juce::jmax ((double) flowLength, 1.0), 1.0, maxFlowLength);
    return juce::String ((int) steps);
}

juce::String GPUImageAnisotropicSmooth::scaleText (float scale)
{
    return ShaderSources::formatFixed (GPUImageFragmentTexts::limited (scale, 0.0, maxScale), 2);
}

bool GPUImageAnisotropicSmooth::setUp (ConstRgbaPixelSpan image, float flowLength, float scale)
{
    tensorImage = image;

    const juce::String body = ShaderSources::text ("GPUImageAnisotropicSmooth.frag")
                                  .replace ("HARD_CODED_LENGTH", flowLengthText (flowLength))
                                  .replace ("DOC_SCALE", scaleText (scale));
    fragmentSource = ShaderSources::channelOrderPrelude() + "\n" + GPUImageFragmentTexts::colourFunctions() + "\n" + body;

    const bool usable = initFragmentShader (fragmentSource);
    tensorImageUniform = program->findUniform ("tensorImageTexture");
    return usable;
}

void GPUImageAnisotropicSmooth::renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates,
                                            GLuint sourceTexture)
{
    if (preventRendering || program == nullptr)
        return;

    GPUImageOpenGLESContext::makeCurrent();
    // A texture still held here must go first, because createTexture's result overwrites the only
    // copy of its name.
    deleteTensorTexture();

    // Linear and clamped, like every texture of the graph.
    tensorTexture = createTexture();
    glActiveTexture (GL_TEXTURE0 + tensorTextureUnit);
    glBindTexture (GL_TEXTURE_2D, tensorTexture);

    // An absent or empty field uploads an empty texture.
    const bool hasField = ! tensorImage.isEmpty();
    GPUImageTexturePool::upload (tensorTexture, hasField ? tensorImage.width : 0, hasField ? tensorImage.height : 0,
                                 hasField ? tensorImage.data : nullptr);

    // prepareExtraInputs reads tensorTexture, so the upload has to precede the base pass and the
    // deletion has to follow it.
    GPUImageMultiPassTextureSamplingFilter::renderPass (vertices, textureCoordinates, sourceTexture);
    deleteTensorTexture();
}

void GPUImageAnisotropicSmooth::prepareExtraInputs()
{
    bindTextureToSampler (tensorTexture, tensorTextureUnit, tensorImageUniform);
}

void GPUImageAnisotropicSmooth::deleteTensorTexture()
{
    deleteTexture (tensorTexture);
}
