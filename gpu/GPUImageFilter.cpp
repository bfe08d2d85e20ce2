/*
 * Runs one shader pass from an input texture into a framebuffer owned by the filter, then passes
 * the result on. A frame arrives as takeInputTexture, takeInputSize and frameReady, which renders
 * and makes the same three calls on the filter's targets. Size changes only drop the framebuffer
 * and the uniform setters only store values; bindFramebuffer and applyUniforms put them into
 * effect at the next render. Between readPixels and releasePixels, preventRendering keeps
 * renderPass from drawing over the frame.
 */
#include "gpu/GPUImageFilter.h"

#include "gpu/GLDebugLog.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageTexturePool.h"
#include "gpu/ProgramCache.h"
#include "gpu/ShaderSources.h"

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace
{
// In strip order, four corners give two triangles. Each texture coordinate is (vertex + 1) / 2, so
// corner (1, -1) reads the texture at (1, 0).
const GLfloat quadVertices[] = { -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
const GLfloat quadTextureCoordinates[] = { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };

juce::String demangledName (const std::type_info& type)
{
    int status = 0;
    // Given null buffers, __cxa_demangle allocates its result with malloc, hence std::free below.
    // On failure the mangled name is used, and free accepts the null.
    char* demangled = abi::__cxa_demangle (type.name(), nullptr, nullptr, &status);
    juce::String name (status == 0 && demangled != nullptr ? demangled : type.name());
    std::free (demangled);
    return name;
}
} // namespace

GPUImageFilter::GPUImageFilter() = default;

GPUImageFilter::~GPUImageFilter()
{
    releaseFilterResources();
}

void GPUImageFilter::releaseFilterResources()
{
    // The qualified call gives cleanUp the same version that the destructor gets, where derived
    // overrides can no longer be reached.
    GPUImageFilter::destroyFramebuffer();
    releaseProgram (program);
}

const juce::String& GPUImageFilter::defaultVertexShader()
{
    static const juce::String source = ShaderSources::text ("GPUImageFilter.vert");
    return source;
}

const juce::String& GPUImageFilter::defaultFragmentShader()
{
    static const juce::String source = ShaderSources::fragmentWithPrelude ("GPUImageFilter.frag");
    return source;
}

const GLfloat* GPUImageFilter::standardVertices()           { return quadVertices; }
const GLfloat* GPUImageFilter::standardTextureCoordinates() { return quadTextureCoordinates; }

juce::String GPUImageFilter::programName() const
{
    if (explicitProgramName.isNotEmpty())
        return explicitProgramName;

    // typeid yields the derived class only after construction has finished; during a base
    // constructor it would name the base.
    return demangledName (typeid (*this));
}

bool GPUImageFilter::initShaders (const juce::String& vertexSource, const juce::String& fragmentSource)
{
    GPUImageOpenGLESContext::makeCurrent();
    program = obtainProgram (vertexSource, fragmentSource);

    // A cached program may be linked already. For a new one the attributes come first, because GL
    // applies attribute bindings at link time.
    if (! program->isInitialized())
    {
        bindAttributes();
        linkFilterProgram();
    }

    // Locations exist only after linking. A cached program needs the look-ups too, since these
    // fields belong to this filter.
    positionAttribute = program->findAttribute ("position");
    textureCoordinateAttribute = program->findAttribute ("inputTextureCoordinate");
    inputTextureUniform = program->findUniform ("inputImageTexture");
    program->activate();
    return program->isInitialized();
}

bool GPUImageFilter::initFragmentShader (const juce::String& fragmentSource)
{
    return initShaders (defaultVertexShader(), fragmentSource);
}

std::shared_ptr<GLProgram> GPUImageFilter::obtainProgram (const juce::String& vertexSource,
                                                          const juce::String& fragmentSource)
{
    return ProgramCache::instance().obtainProgram (programName(), vertexSource, fragmentSource,
                                                   usesProgramCache, verifiesCachedSource);
}

bool GPUImageFilter::linkFilterProgram()
{
    return program != nullptr && program->linkProgram();
}

void GPUImageFilter::dropProgram()
{
    releaseProgram (program);
}

void GPUImageFilter::releaseProgram (std::shared_ptr<GLProgram>& program)
{
    // Dropping the last reference deletes the GL program, which needs the current context.
    if (program != nullptr)
        GPUImageOpenGLESContext::makeCurrent();

    program.reset();
}

void GPUImageFilter::bindAttributes()
{
    program->bindAttribute ("position");
    program->bindAttribute ("inputTextureCoordinate");
}

void GPUImageFilter::sizeChanged (GPUImageSize) {}

GPUImageSize GPUImageFilter::framebufferSize() const
{
    return sizeIsForced ? forcedSize : inputSize;
}

GPUImageSize GPUImageFilter::outputSize() const
{
    return framebufferSize();
}

int GPUImageFilter::pixels (float length)
{
    // Halves round away from zero: 100.5 gives 101, 0.4 gives 0, and -3 is raised to 0. NaN and
    // infinity are caught first, as lround has no defined result for them.
    return std::isfinite (length) ? juce::jmax (0, (int) std::lround (length)) : 0;
}

GLuint GPUImageFilter::createFramebufferWithTexture (GLuint texture, int width, int height)
{
    // glBindTexture acts on the active unit, so the bind below lands on unit 1 and not on unit 2,
    // which renderPass uses for the source.
    glActiveTexture (GL_TEXTURE1);

    GLuint name = 0;
    glGenFramebuffers (1, &name);
    glBindFramebuffer (GL_FRAMEBUFFER, name);
    glBindTexture (GL_TEXTURE_2D, texture);
    // Storage must exist before the status check, because an attached texture without an image
    // makes the framebuffer incomplete.
    GPUImageTexturePool::ensureStorage (texture, width, height);
    glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

    // Completeness is not acted on: an incomplete framebuffer renders nothing.
    const GLenum status = glCheckFramebufferStatus (GL_FRAMEBUFFER);

    if (status != GL_FRAMEBUFFER_COMPLETE)
        GLDebugLog::write ("framebuffer " + juce::String (width) + " x " + juce::String (height)
                           + " is incomplete (status 0x" + juce::String::toHexString ((int) status) + ")");

    glBindTexture (GL_TEXTURE_2D, 0);
    return name;
}

void GPUImageFilter::createFramebuffer (GPUImageSize size)
{
    // Expects framebuffer to be 0, as bindFramebuffer ensures, because the name is overwritten
    // without deleting an older one. The viewport and the read-back use the whole-pixel sizes set
    // here.
    framebufferWidth = pixels (size.width);
    framebufferHeight = pixels (size.height);
    createOutputTexture();
    framebuffer = createFramebufferWithTexture (outputTexture, framebufferWidth, framebufferHeight);
}

void GPUImageFilter::destroyFramebuffer()
{
    deleteFramebuffer (framebuffer);
    framebufferWidth = 0;
    framebufferHeight = 0;
}

void GPUImageFilter::deleteFramebuffer (GLuint& name)
{
    if (name == 0)
        return;

    GPUImageOpenGLESContext::makeCurrent();
    glDeleteFramebuffers (1, &name);
    name = 0;
}

bool GPUImageFilter::bindFramebuffer()
{
    const GPUImageSize size = framebufferSize();

    // Tests the rounded sizes: a width of 0.4 passes as a positive float but would make a
    // framebuffer 0 pixels wide.
    if (pixels (size.width) <= 0 || pixels (size.height) <= 0)
        return false;

    // Reached at the first use and after each destroyFramebuffer. sizeChanged comes after creation
    // and receives whole pixels, so a width of 99.6 is reported as 100.
    if (framebuffer == 0)
    {
        createFramebuffer (size);
        sizeChanged ({ (float) framebufferWidth, (float) framebufferHeight });
    }

    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glViewport (0, 0, framebufferWidth, framebufferHeight);
    return true;
}

bool GPUImageFilter::bindOutputFramebuffer()
{
    return bindFramebuffer();
}

void GPUImageFilter::bindTextureToSampler (GLuint texture, int unit, GLint samplerLocation)
{
    glActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
    glBindTexture (GL_TEXTURE_2D, texture);

    // The sampler takes the unit number, not the texture name. glUniform1i writes to the program
    // in use, so that must be activated earlier; a location of -1 means the shader has no such
    // active uniform.
    if (samplerLocation >= 0)
        glUniform1i (samplerLocation, unit);
}

void GPUImageFilter::drawQuad (const GLProgram& program, const GLfloat* vertices, const GLfloat* textureCoordinates)
{
    // Asked of the program passed in, not taken from the fields, so a pass with another program
    // can use this too.
    const int position = program.findAttribute ("position");
    const int coordinate = program.findAttribute ("inputTextureCoordinate");

    // Client-side arrays: no buffer object may be bound.
    glBindBuffer (GL_ARRAY_BUFFER, 0);

    if (position >= 0)
    {
        glEnableVertexAttribArray ((GLuint) position);
        // Two floats per vertex, tightly packed. GL reads the array only at glDrawArrays, so it
        // must stay alive until then.
        glVertexAttribPointer ((GLuint) position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    }

    if (coordinate >= 0)
    {
        glEnableVertexAttribArray ((GLuint) coordinate);
        glVertexAttribPointer ((GLuint) coordinate, 2, GL_FLOAT, GL_FALSE, 0, textureCoordinates);
    }

    glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);
}

void GPUImageFilter::renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture)
{
    if (preventRendering || program == nullptr)
        return;

    GPUImageOpenGLESContext::makeCurrent();

    if (! bindFramebuffer())
        return;

    // Activation comes before the uniforms and the sampler, which are written to the active
    // program; glClear likewise fills the framebuffer bound above.
    program->activate();
    applyUniforms();

    glClearColor (backgroundRed, backgroundGreen, backgroundBlue, backgroundAlpha);
    glClear (GL_COLOR_BUFFER_BIT);

    bindTextureToSampler (sourceTexture, 2, inputTextureUniform);
    prepareExtraInputs();
    drawQuad (*program, vertices, textureCoordinates);
}

void GPUImageFilter::frameReady()
{
    // No glFinish: GL orders the targets' reads after this render, and a
    // software rasteriser would otherwise idle this thread at every filter.
    renderPass (standardVertices(), standardTextureCoordinates(), inputTexture);
    notifyTargets();
}

void GPUImageFilter::notifyTargets()
{
    // Copied: a target's frameReady may connect or disconnect elements.
    const auto current = targets;
    const GPUImageSize size = outputSize();

    for (const auto& target : current)
    {
        if (target.input == targetToIgnore)
            continue;

        // Texture and size go first because frameReady may render from them at once. A target of
        // this class also notifies its own targets there, so its chain runs before the next target
        // is told.
        target.input->takeInputTexture (resultTexture(), target.index);
        target.input->takeInputSize (size, target.index);
        target.input->frameReady();
    }
}

void GPUImageFilter::takeInputTexture (GLuint texture, int index)
{
    // The index is ignored: with a single input, the last texture handed over wins.
    inputTexture = texture;
}

void GPUImageFilter::takeInputSize (GPUImageSize size, int index)
{
    // An unchanged size returns early, so the framebuffer lasts from frame to frame.
    if (preventRendering || size == inputSize)
        return;

    inputSize = size;

    // A new size needs a new framebuffer; the next render makes it.
    if (! sizeIsForced)
        destroyFramebuffer();
}

void GPUImageFilter::forceSize (GPUImageSize size)
{
    GPUImageOutput::forceSize (size);
    destroyFramebuffer();
}

void GPUImageFilter::cleanUp()
{
    releaseFilterResources();
    GPUImageOutput::cleanUp();
}

void GPUImageFilter::setClearColour (float red, float green, float blue, float alpha)
{
    backgroundRed = red;
    backgroundGreen = green;
    backgroundBlue = blue;
    backgroundAlpha = alpha;
}

void GPUImageFilter::storeInt (const juce::String& name, int value)     { uniforms.storeInt (name, value); }
void GPUImageFilter::storeFloat (const juce::String& name, float value) { uniforms.storeFloat (name, value); }
void GPUImageFilter::storeVec2 (const juce::String& name, GPUImageUniformStore::Vec2 value) { uniforms.storeVec2 (name, value); }

void GPUImageFilter::applyUniforms()
{
    // Uniform values live in the GL program, which filters may share through the cache, so they
    // are set just before drawing and not when stored.
    if (program != nullptr)
        uniforms.apply (*program);
}

GPUImagePixels GPUImageFilter::readPixels()
{
    // Stays set even when an empty result is returned, so every call must be paired with
    // releasePixels.
    preventRendering = true;
    GPUImageOpenGLESContext::makeCurrent();

    if (! bindOutputFramebuffer())
        return {};

    // Four bytes per pixel: 640 x 480 gives rows of 2560 bytes and a block of 1228800. The size_t
    // arithmetic avoids int overflow on large frames.
    const size_t rowBytes = (size_t) framebufferWidth * 4;
    uint8_t* block = pixelBlock (rowBytes * (size_t) framebufferHeight);

    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding and rowBytes is the
    // true stride.
    glPixelStorei (GL_PACK_ALIGNMENT, 4);
    glReadPixels (0, 0, framebufferWidth, framebufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, block);
    return { block, framebufferWidth, framebufferHeight, (int) rowBytes };
}

void GPUImageFilter::releasePixels()
{
    GPUImageOutput::releasePixels();
    preventRendering = false;
}

bool GPUImageFilter::readPixelsInto (RgbaPixelSpan buffer)
{
    GPUImageOpenGLESContext::makeCurrent();

    // Nothing is scaled or cropped, so the sizes must match exactly. They are compared after the
    // bind, which may only then create the framebuffer and set its dimensions.
    if (buffer.isEmpty() || ! bindOutputFramebuffer()
        || buffer.width != framebufferWidth || buffer.height != framebufferHeight)
        return false;

    glPixelStorei (GL_PACK_ALIGNMENT, 4);
    glReadPixels (0, 0, framebufferWidth, framebufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data);
    return true;
}
