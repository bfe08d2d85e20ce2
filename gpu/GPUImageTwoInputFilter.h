#pragma once

#include "gpu/GPUImageFilter.h"

/** A filter that reads two inputs: index 0 is "inputImageTexture", index 1
    "inputImageTexture2" (texture unit 3, coordinates in the attribute
    "inputTextureCoordinate2"). The frame size is the first input's; the
    second texture is stretched over the same area whatever its size.

    It renders whenever it is told of a new frame. Wire it so that this
    happens after the second input rendered: inside a group, make it the
    group's filter to skip and let the second input's filter notify it. */
class GPUImageTwoInputFilter : public GPUImageFilter
{
public:
    /** initShaders with the two-input default vertex shader. */
    bool initFragmentShader (const juce::String& fragmentSource) override;
    bool initShaders (const juce::String& vertexSource, const juce::String& fragmentSource) override;
    /** Adds "inputTextureCoordinate2" (location 2). */
    void bindAttributes() override;

    void takeInputTexture (GLuint texture, int index) override;
    /** Only the first input's size counts. */
    void takeInputSize (GPUImageSize size, int index) override;
    /** 1 once the first input arrived, else 0. */
    int freeInputIndex() override;

    GLuint getSecondInputTexture() const { return secondInputTexture; }

    static const juce::String& twoInputVertexShader();

protected:
    void prepareExtraInputs() override;

    GLuint secondInputTexture = 0;
    bool hasFirstInput = false;
    int secondTextureCoordinateAttribute = -1;
    GLint secondInputTextureUniform = -1;
};
