/*
 * Builds one colour program and feeds it in two ways: the three amounts go through storeFloat,
 * while the luminance weights are kept in a field and sent just before each render.
 */
#include "gpu/GPUImageSaturateContrastGamma.h"

#include "gpu/GPUImageFragmentTexts.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/ShaderSources.h"

void GPUImageSaturateContrastGamma::prepare()
{
    // GLSL needs functions declared before use, so the shared colour functions stand ahead of the
    // filter's own text.
    initFragmentShader (ShaderSources::channelOrderPrelude() + "\n" + GPUImageFragmentTexts::colourFunctions() + "\n"
                        + ShaderSources::text ("GPUImageSaturateContrastGamma.frag"));
    // Preparing again discards weights set earlier, so setConversionMatrix belongs after
    // prepare().
    conversionMatrix = defaultConversionMatrix;
    conversionMatrixUniform = program->findUniform ("CONVERSION_MATRIX");

    // Until the caller's values arrive, a render leaves the pixels unchanged.
    setSaturation (1.0f);
    setContrast (0.0f);
    setGamma (0.0f);
}

void GPUImageSaturateContrastGamma::renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                GLuint sourceTexture)
{
    if (program != nullptr && ! preventRendering)
    {
        GPUImageOpenGLESContext::makeCurrent();
        // glUniform3f writes to the active program, so activation comes first.
        program->activate();

        if (conversionMatrixUniform >= 0)
            glUniform3f (conversionMatrixUniform, conversionMatrix[0], conversionMatrix[1], conversionMatrix[2]);
    }

    GPUImageTextureSamplingFilter::renderPass (vertices, textureCoordinates, sourceTexture);
}

void GPUImageSaturateContrastGamma::setConversionMatrix (float, float y, float z, float w)
{
    conversionMatrix = { y, z, w };
}

void GPUImageSaturateContrastGamma::setSaturation (float amount) { storeFloat ("saturateAmount", amount); }
// An amount of 0.2 is stored as 1.2, and -0.2 as 0.8.
void GPUImageSaturateContrastGamma::setContrast (float amount)   { storeFloat ("contrastAmount", amount + 1.0f); }
void GPUImageSaturateContrastGamma::setGamma (float amount)      { storeFloat ("gammaAmount", amount + 1.0f); }
