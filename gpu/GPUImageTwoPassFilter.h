#pragma once

#include "gpu/GPUImageFilter.h"

/** Two shader passes: the first renders the input into framebuffer 1 like a
    plain filter, the second renders framebuffer 1's texture (on texture unit
    3, as the second program's "inputImageTexture") into framebuffer 2, whose
    texture is the result. The second program is cached (by the filter's cache
    flags) under "secondProgram" followed by the program name, and has its own
    deferred uniforms (storeSecondInt, ...).

    Filters that repeat both passes override renderPass, call this class's
    renderPass, then call it again with resultTexture() as the source and the
    standard texture coordinates. */
class GPUImageTwoPassFilter : public GPUImageFilter
{
public:
    ~GPUImageTwoPassFilter() override;

    void cleanUp() override;
    GLuint resultTexture() override;
    void createOutputTexture() override;
    void freeOutputTexture() override;
    void createFramebuffer (GPUImageSize size) override;
    void destroyFramebuffer() override;
    bool bindOutputFramebuffer() override;
    void renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    /** Sets up both programs ("position" and "inputTextureCoordinate" bound in
        each). Returns whether both are usable. */
    virtual bool initTwoPass (const juce::String& firstVertex, const juce::String& firstFragment,
                              const juce::String& secondVertex, const juce::String& secondFragment);
    virtual std::shared_ptr<GLProgram> obtainSecondProgram (const juce::String& vertexSource,
                                                            const juce::String& fragmentSource);
    virtual bool linkSecondProgram();
    virtual void dropSecondProgram();
    void storeSecondInt (const juce::String& name, int value);
    void storeSecondFloat (const juce::String& name, float value);
    void storeSecondVec2 (const juce::String& name, GPUImageUniformStore::Vec2 value);
    /** Activates the second program and sets its stored uniforms. */
    virtual void applySecondUniforms();
    const GPUImageUniformStore& storedSecondUniforms() const { return secondUniforms; }

    GLProgram* getSecondProgram() const { return secondProgram.get(); }
    GLuint getSecondOutputTexture() const { return secondOutputTexture; }

protected:
    std::shared_ptr<GLProgram> secondProgram;
    GLint secondInputTextureUniform = -1;
    GLint secondInputTexture2Uniform = -1;
    GLuint secondOutputTexture = 0;
    GLuint secondFramebuffer = 0;
    GPUImageUniformStore secondUniforms;

private:
    void releaseSecondPassResources();
};
