#pragma once

#include "gpu/GLProgram.h"
#include "gpu/GPUImageOutput.h"
#include "gpu/GPUImageUniformStore.h"

#include <memory>

/** One shader pass from the input texture into this filter's own framebuffer
    texture, drawn as a full-frame quad.

    Using a filter (all under the GPU lock, context acquired):
        auto* filter = new MyFilter();
        filter->initFragmentShader (ShaderSources::fragmentWithPrelude ("MyFilter.frag"));
        filter->storeFloat ("amount", 0.5f);     // reaches the shader at the next render
        source->connectTarget (filter);
        source->pushFrame();                       // renders, then tells the filter's targets

    Writing a filter: derive, give the fragment shader (prelude first: read
    texels through swizzleIn, write through swizzleOut) to initFragmentShader
    or both shaders to initShaders, from prepare() or a set-up operation of
    your own. For extra textures override prepareExtraInputs(); for extra
    passes override renderPass() (see GPUImageTwoPassFilter). Set the program
    name and the cache flags before the set-up when the program should be
    shared by the filters of many tiles.

    Geometry: vertices (-1,-1) (1,-1) (-1,1) (1,1) with texture coordinates
    (0,0) (1,0) (0,1) (1,1), so the framebuffer holds the image in the row
    order of the uploaded bytes, and reading back returns row 0 first. */
class GPUImageFilter : public GPUImageOutput
{
public:
    GPUImageFilter();
    ~GPUImageFilter() override;

    // GPUImageInput
    /** Renders from the first input, then notifies the targets (without
        waiting for the GPU: reads of the result are ordered after it). */
    void frameReady() override;
    void takeInputTexture (GLuint texture, int index) override;
    /** Stores a new size (the framebuffer is made again at that size);
        ignored while pixels are being read. */
    void takeInputSize (GPUImageSize size, int index) override;
    /** Deletes the framebuffer, lets go of the program, deletes the output
        texture and forgets the targets. */
    void cleanUp() override;

    // GPUImageOutput
    /** Also makes the framebuffer again at the new size. */
    void forceSize (GPUImageSize size) override;
    GPUImagePixels readPixels() override;
    void releasePixels() override;
    bool readPixelsInto (RgbaPixelSpan buffer) override;

    /** Builds (or takes from the cache) the program, binds the attributes,
        links, and looks up "position", "inputTextureCoordinate" and
        "inputImageTexture". Returns whether the program is usable. */
    virtual bool initShaders (const juce::String& vertexSource, const juce::String& fragmentSource);
    /** initShaders with the default vertex shader. */
    virtual bool initFragmentShader (const juce::String& fragmentSource);
    /** The program for these sources under programName(), following the cache flags. */
    virtual std::shared_ptr<GLProgram> obtainProgram (const juce::String& vertexSource, const juce::String& fragmentSource);
    virtual bool linkFilterProgram();
    /** Lets go of the program (deleted unless the cache or another filter holds it). */
    virtual void dropProgram();
    /** Binds "position" (location 0) and "inputTextureCoordinate" (1). */
    virtual void bindAttributes();
    /** Called when the framebuffer was made at a new size; nothing in the base. */
    virtual void sizeChanged (GPUImageSize size);
    /** The size the framebuffer is made at: the forced size, else the input size. */
    virtual GPUImageSize framebufferSize() const;
    virtual void createFramebuffer (GPUImageSize size);
    virtual void destroyFramebuffer();
    /** Makes the framebuffer (first time) and binds it with a matching
        viewport; false, doing nothing, when the input size is empty. */
    virtual bool bindFramebuffer();
    /** Binds the framebuffer that holds the result (for reading back). */
    virtual bool bindOutputFramebuffer();
    /** One pass: framebuffer, program, deferred uniforms, clear to the
        background colour, source texture on unit 2 as "inputImageTexture",
        extra inputs, draw. Nothing while pixels are being read. */
    virtual void renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture);
    /** Hands every target (except the one to ignore) the result texture and
        size, then tells it that a frame is ready. */
    virtual void notifyTargets();
    /** The size of the frames this filter produces. */
    virtual GPUImageSize outputSize() const;
    void setClearColour (float red, float green, float blue, float alpha);

    /** Deferred uniforms: stored now, set at the next render (a later value of
        the same name replaces the earlier one). */
    void storeInt (const juce::String& name, int value);
    void storeFloat (const juce::String& name, float value);
    void storeVec2 (const juce::String& name, GPUImageUniformStore::Vec2 value);
    /** Activates the program and sets the stored uniforms. */
    virtual void applyUniforms();
    const GPUImageUniformStore& storedUniforms() const { return uniforms; }

    /** The name under which the program is cached; empty means the class's name. */
    void setProgramName (const juce::String& name) { explicitProgramName = name; }
    /** The explicit name, else the run-time class name ("GPUImageFilter"). */
    juce::String programName() const;
    void setUsesProgramCache (bool shouldUse) { usesProgramCache = shouldUse; }
    /** With the cache: rebuild the cached program when its fragment source differs. */
    void setVerifiesCachedSource (bool shouldVerify) { verifiesCachedSource = shouldVerify; }
    bool getUsesProgramCache() const { return usesProgramCache; }
    bool getVerifiesCachedSource() const { return verifiesCachedSource; }

    GLProgram* getProgram() const { return program.get(); }
    GLuint getFramebuffer() const { return framebuffer; }
    GLuint getInputTexture() const { return inputTexture; }

    static const juce::String& defaultVertexShader();
    /** The pass-through fragment shader, prelude included. */
    static const juce::String& defaultFragmentShader();
    static const GLfloat* standardVertices();
    static const GLfloat* standardTextureCoordinates();

protected:
    /** Called in renderPass after the source texture is bound, before drawing:
        bind extra textures and attributes here. Nothing in the base. */
    virtual void prepareExtraInputs() {}

    /** Points the position and texture-coordinate attributes of program at
        the two arrays and draws the strip. */
    static void drawQuad (const GLProgram& program, const GLfloat* vertices, const GLfloat* textureCoordinates);
    /** Binds texture on texture unit `unit` and sets the sampler uniform to it. */
    static void bindTextureToSampler (GLuint texture, int unit, GLint samplerLocation);
    /** Creates a framebuffer with texture (allocated at size) as colour attachment 0. */
    static GLuint createFramebufferWithTexture (GLuint texture, int width, int height);
    /** Deletes the framebuffer (with the context current) and sets the name to 0. */
    static void deleteFramebuffer (GLuint& framebuffer);
    /** Lets go of a program with the context current (it is deleted when no
        cache entry or other filter holds it). */
    static void releaseProgram (std::shared_ptr<GLProgram>& program);
    /** Rounded whole-pixel framebuffer width and height. */
    static int pixels (float length);

    GLuint inputTexture = 0;
    GLuint framebuffer = 0;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    std::shared_ptr<GLProgram> program;
    int positionAttribute = -1;
    int textureCoordinateAttribute = -1;
    GLint inputTextureUniform = -1;
    float backgroundRed = 0.0f, backgroundGreen = 0.0f, backgroundBlue = 0.0f, backgroundAlpha = 0.0f;
    bool preventRendering = false;
    bool usesProgramCache = false;
    bool verifiesCachedSource = false;
    juce::String explicitProgramName;
    GPUImageUniformStore uniforms;

private:
    void releaseFilterResources();
};
