#pragma once

#include "gpu/GPUImageTextureSamplingFilter.h"

/** The same program run several times, ping-ponging between two framebuffers
    of the input's size: pass 0 renders the input into framebuffer A, then pass
    i (1 .. count - 1) renders A into B when i is odd and B into A when even,
    each with "filterPass" = i. The framebuffer written last holds the result.
    A pass count below 2 gives a single pass. */
class GPUImageMultiPassTextureSamplingFilter : public GPUImageTextureSamplingFilter
{
public:
    ~GPUImageMultiPassTextureSamplingFilter() override;

    void cleanUp() override;
    GLuint resultTexture() override;
    void createOutputTexture() override;
    void freeOutputTexture() override;
    void createFramebuffer (GPUImageSize size) override;
    void destroyFramebuffer() override;
    bool bindOutputFramebuffer() override;
    void renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    /** initShaders, then the look-up of "filterPass" and the pass count. */
    virtual bool initWithPasses (const juce::String& vertexSource, const juce::String& fragmentSource, int passCount);
    /** Binds framebuffer B (making both framebuffers when missing). */
    virtual bool bindPassFramebuffer();
    virtual void setPassCount (int count);
    int getPassCount() const { return passCount; }

protected:
    /** True when the last pass writes framebuffer B. */
    bool resultIsInSecondFramebuffer() const;

    GLuint passTexture = 0;
    GLuint passFramebuffer = 0;
    GLint filterPassUniform = -1;
    int passCount = 0;

private:
    void releasePassResources();
};
