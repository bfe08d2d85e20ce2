/*
 * Runs one program repeatedly, alternating between the inherited output framebuffer and a second
 * one held here. renderPass draws the input into the first, then each later pass reads the texture
 * written last and draws into the other. resultTexture and bindOutputFramebuffer work out from the
 * pass count alone which of the two ends up with the result. The second texture and framebuffer
 * are created and released beside the inherited pair.
 */
#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"

#include "gpu/GPUImageOpenGLESContext.h"

GPUImageMultiPassTextureSamplingFilter::~GPUImageMultiPassTextureSamplingFilter()
{
    releasePassResources();
}

void GPUImageMultiPassTextureSamplingFilter::releasePassResources()
{
    deleteFramebuffer (passFramebuffer);
    deleteTexture (passTexture);
}

void GPUImageMultiPassTextureSamplingFilter::cleanUp()
{
    releasePassResources();
    GPUImageTextureSamplingFilter::cleanUp();
}

bool GPUImageMultiPassTextureSamplingFilter::initWithPasses (const juce::String& vertexSource,
                                                             const juce::String& fragmentSource, int count)
{
    const bool usable = initShaders (vertexSource, fragmentSource);
    // The location belongs to the program just built, so the look-up follows initShaders. A
    // negative location makes renderPass skip the uniform.
    filterPassUniform = program->findUniform ("filterPass");
    setPassCount (count);
    return usable;
}

void GPUImageMultiPassTextureSamplingFilter::setPassCount (int count)
{
    passCount = count;
}

bool GPUImageMultiPassTextureSamplingFilter::resultIsInSecondFramebuffer() const
{
    // Three passes write A, B, A and give false; two or four passes end in B and give true.
    return passCount >= 2 && (passCount - 1) % 2 == 1;
}

void GPUImageMultiPassTextureSamplingFilter::createOutputTexture()
{
    GPUImageTextureSamplingFilter::createOutputTexture();

    if (passTexture == 0)
        passTexture = createTexture();
}

void GPUImageMultiPassTextureSamplingFilter::freeOutputTexture()
{
    GPUImageTextureSamplingFilter::freeOutputTexture();
    deleteTexture (passTexture);
}

GLuint GPUImageMultiPassTextureSamplingFilter::resultTexture()
{
    createOutputTexture();
    return resultIsInSecondFramebuffer() ? passTexture : outputTexture;
}

void GPUImageMultiPassTextureSamplingFilter::createFramebuffer (GPUImageSize size)
{
    // The base call comes first, so that the dimensions read next are those of the inherited
    // framebuffer and both match.
    GPUImageTextureSamplingFilter::createFramebuffer (size);
    passFramebuffer = createFramebufferWithTexture (passTexture, framebufferWidth, framebufferHeight);
}

void GPUImageMultiPassTextureSamplingFilter::destroyFramebuffer()
{
    deleteFramebuffer (passFramebuffer);
    GPUImageTextureSamplingFilter::destroyFramebuffer();
}

bool GPUImageMultiPassTextureSamplingFilter::bindPassFramebuffer()
{
    if (! bindFramebuffer())
        return false;

    glBindFramebuffer (GL_FRAMEBUFFER, passFramebuffer);
    return true;
}

bool GPUImageMultiPassTextureSamplingFilter::bindOutputFramebuffer()
{
    return resultIsInSecondFramebuffer() ? bindPassFramebuffer() : bindFramebuffer();
}

void GPUImageMultiPassTextureSamplingFilter::renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                         GLuint sourceTexture)
{
    if (preventRendering || program == nullptr)
        return;

    GPUImageOpenGLESContext::makeCurrent();
    // glUniform1i acts on the active program, so activation has to precede the pass number.
    program->activate();

    if (filterPassUniform >= 0)
        glUniform1i (filterPassUniform, 0);

    GPUImageTextureSamplingFilter::renderPass (vertices, textureCoordinates, sourceTexture);

    // Without a framebuffer there is no stored first pass for the later ones to read.
    if (framebuffer == 0)
        return;

    for (int pass = 1; pass < passCount; ++pass)
    {
        // Pass 1 reads A and writes B, pass 2 reads B and writes A, so no pass samples the texture
        // it draws into.
        const bool intoSecond = pass % 2 == 1;

        if (intoSecond)
            bindPassFramebuffer();
        else
            bindFramebuffer();

        program->activate();

        if (filterPassUniform >= 0)
            glUniform1i (filterPassUniform, pass);

        sizeChanged ({ (float) framebufferWidth, (float) framebufferHeight });

        glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
        glClear (GL_COLOR_BUFFER_BIT);

        bindTextureToSampler (intoSecond ? outputTexture : passTexture, 2, inputTextureUniform);
        prepareExtraInputs();
        // The caller's vertices and texture coordinates were applied in pass 0; using them again
        // would repeat any crop or flip.
        drawQuad (*program, standardVertices(), standardTextureCoordinates());
    }
}
