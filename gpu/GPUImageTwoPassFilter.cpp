/*
 * Renders in two steps: the base class draws the source into its own framebuffer, then a second
 * program draws that texture into a second framebuffer, whose texture is the result. Each override
 * that creates or frees GL objects pairs the base's object with its second-pass counterpart.
 * Values for the second program are stored at any time and reach it in renderPass.
 */
#include "gpu/GPUImageTwoPassFilter.h"

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/ProgramCache.h"

GPUImageTwoPassFilter::~GPUImageTwoPassFilter()
{
    releaseSecondPassResources();
}

// Runs from both cleanUp and the destructor, so it can run twice on one filter.
void GPUImageTwoPassFilter::releaseSecondPassResources()
{
    deleteFramebuffer (secondFramebuffer);
    deleteTexture (secondOutputTexture);
    releaseProgram (secondProgram);
}

void GPUImageTwoPassFilter::cleanUp()
{
    releaseSecondPassResources();
    GPUImageFilter::cleanUp();
}

bool GPUImageTwoPassFilter::initTwoPass (const juce::String& firstVertex, const juce::String& firstFragment,
                                         const juce::String& secondVertex, const juce::String& secondFragment)
{
    const bool firstUsable = initShaders (firstVertex, firstFragment);

    secondProgram = obtainSecondProgram (secondVertex, secondFragment);

    // A program from the cache may already be linked. Attribute bindings take effect only at
    // linking, so they are made just before it and skipped otherwise.
    if (! secondProgram->isInitialized())
    {
        secondProgram->bindAttribute ("position");
        secondProgram->bindAttribute ("inputTextureCoordinate");
        linkSecondProgram();
    }

    secondInputTextureUniform = secondProgram->findUniform ("inputImageTexture");
    secondInputTexture2Uniform = secondProgram->findUniform ("inputImageTexture2");
    // Asks the program itself, not the link call, so that a reused program which skipped linking
    // counts as usable too.
    return firstUsable && secondProgram->isInitialized();
}

std::shared_ptr<GLProgram> GPUImageTwoPassFilter::obtainSecondProgram (const juce::String& vertexSource,
                                                                       const juce::String& fragmentSource)
{
    GPUImageOpenGLESContext::makeCurrent();
    // The prefix keeps the two passes apart in a cache that goes by name: a filter named "Blur"
    // has its second program under "secondProgramBlur".
    return ProgramCache::instance().obtainProgram ("secondProgram" + programName(), vertexSource, fragmentSource,
                                                   usesProgramCache, verifiesCachedSource);
}

bool GPUImageTwoPassFilter::linkSecondProgram()
{
    return secondProgram != nullptr && secondProgram->linkProgram();
}

void GPUImageTwoPassFilter::dropSecondProgram()
{
    releaseProgram (secondProgram);
}

// These need no second program yet, since values wait in the store until applySecondUniforms.
void GPUImageTwoPassFilter::storeSecondInt (const juce::String& name, int value)     { secondUniforms.storeInt (name, value); }
void GPUImageTwoPassFilter::storeSecondFloat (const juce::String& name, float value) { secondUniforms.storeFloat (name, value); }
void GPUImageTwoPassFilter::storeSecondVec2 (const juce::String& name, GPUImageUniformStore::Vec2 value)
{
    secondUniforms.storeVec2 (name, value);
}

void GPUImageTwoPassFilter::applySecondUniforms()
{
    if (secondProgram != nullptr)
        secondUniforms.apply (*secondProgram);
}

void GPUImageTwoPassFilter::createOutputTexture()
{
    GPUImageFilter::createOutputTexture();

    if (secondOutputTexture == 0)
        secondOutputTexture = createTexture();
}

void GPUImageTwoPassFilter::freeOutputTexture()
{
    GPUImageFilter::freeOutputTexture();
    deleteTexture (secondOutputTexture);
}

// Creates the textures if need be, so the result's texture can be asked for before anything has
// been rendered.
GLuint GPUImageTwoPassFilter::resultTexture()
{
    createOutputTexture();
    return secondOutputTexture;
}

// Both framebuffers share one width and height, so the second pass maps the first texel for texel.
void GPUImageTwoPassFilter::createFramebuffer (GPUImageSize size)
{
    GPUImageFilter::createFramebuffer (size);
    secondFramebuffer = createFramebufferWithTexture (secondOutputTexture, framebufferWidth, framebufferHeight);
}

void GPUImageTwoPassFilter::destroyFramebuffer()
{
    deleteFramebuffer (secondFramebuffer);
    GPUImageFilter::destroyFramebuffer();
}

// Leaves the second framebuffer bound, because the finished image is there and not in the one
// bindFramebuffer binds.
bool GPUImageTwoPassFilter::bindOutputFramebuffer()
{
    if (! bindFramebuffer())
        return false;

    glBindFramebuffer (GL_FRAMEBUFFER, secondFramebuffer);
    return true;
}

// The caller's vertices and coordinates apply to the first pass only. When a subclass repeats the
// passes with resultTexture() as the source, the first pass reads texture 2 and writes texture 1,
// then the second does the reverse, so neither reads the texture it is writing.
void GPUImageTwoPassFilter::renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates,
                                        GLuint sourceTexture)
{
    GPUImageFilter::renderPass (vertices, textureCoordinates, sourceTexture);

    // Without a first-pass image or a second program there is nothing to draw.
    if (preventRendering || framebuffer == 0 || secondProgram == nullptr)
        return;

    glBindFramebuffer (GL_FRAMEBUFFER, secondFramebuffer);
    glViewport (0, 0, framebufferWidth, framebufferHeight);
    secondProgram->activate();
    applySecondUniforms();

    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    glClear (GL_COLOR_BUFFER_BIT);

    bindTextureToSampler (outputTexture, 3, secondInputTextureUniform);
    // Standard geometry here, or a rotation or crop in the caller's coordinates would be applied
    // twice.
    drawQuad (*secondProgram, standardVertices(), standardTextureCoordinates());
}
