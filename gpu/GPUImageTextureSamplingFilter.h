#pragma once

#include "gpu/GPUImageFilter.h"

/** A filter whose shader samples neighbouring texels: "texelWidth" and
    "texelHeight" are set to 1 / width and 1 / height whenever the framebuffer
    is made, and "strength" through setStrength (both straight on the
    program, not deferred). */
class GPUImageTextureSamplingFilter : public GPUImageFilter
{
public:
    /** The filter's set-up, then the look-up of the texel and strength uniforms. */
    bool initShaders (const juce::String& vertexSource, const juce::String& fragmentSource) override;
    /** Sets "texelWidth" and "texelHeight" for the new size. */
    void sizeChanged (GPUImageSize size) override;
    /** Sets "strength" now. */
    virtual void setStrength (float value);

protected:
    GLint texelWidthUniform = -1;
    GLint texelHeightUniform = -1;
    GLint strengthUniform = -1;
};
