#pragma once

#include "gpu/GPUImageTwoPassFilter.h"

/** A separable two-pass filter: both programs read "texelWidthOffset" and
    "texelHeightOffset"; when the framebuffer is made at width w and height h
    the first pass gets (0, 1 / h) (along the column) and the second
    (1 / w, 0) (along the row). */
class GPUImageTwoPassTextureSamplingFilter : public GPUImageTwoPassFilter
{
public:
    bool initTwoPass (const juce::String& firstVertex, const juce::String& firstFragment,
                      const juce::String& secondVertex, const juce::String& secondFragment) override;
    void sizeChanged (GPUImageSize size) override;

protected:
    /** Activates program and sets its two offset uniforms now. */
    static void setTexelOffsets (const GLProgram* program, GLint widthOffsetUniform, GLint heightOffsetUniform,
                                 float widthOffset, float heightOffset);

    GLint texelWidthOffsetUniform = -1;
    GLint texelHeightOffsetUniform = -1;
    GLint secondTexelWidthOffsetUniform = -1;
    GLint secondTexelHeightOffsetUniform = -1;
};
