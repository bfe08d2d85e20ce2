/*
 * Gives each pass of a two-pass filter a sampling step of one texel along one axis. initTwoPass
 * finds the offset uniforms in both programs, and sizeChanged fills them from the frame size. At
 * 200 x 100 the first pass steps by (0, 0.01) and the second by (0.005, 0).
 */
#include "gpu/GPUImageTwoPassTextureSamplingFilter.h"

bool GPUImageTwoPassTextureSamplingFilter::initTwoPass (const juce::String& firstVertex,
                                                        const juce::String& firstFragment,
                                                        const juce::String& secondVertex,
                                                        const juce::String& secondFragment)
{
    // The base call must come first: it sets the two programs searched below. A location belongs
    // to one program, hence separate fields for the same uniform names.
    const bool usable = GPUImageTwoPassFilter::initTwoPass (firstVertex, firstFragment, secondVertex, secondFragment);
    texelWidthOffsetUniform = program->findUniform ("texelWidthOffset");
    texelHeightOffsetUniform = program->findUniform ("texelHeightOffset");
    secondTexelWidthOffsetUniform = secondProgram->findUniform ("texelWidthOffset");
    secondTexelHeightOffsetUniform = secondProgram->findUniform ("texelHeightOffset");
    return usable;
}

void GPUImageTwoPassTextureSamplingFilter::sizeChanged (GPUImageSize size)
{
    // An empty size would divide by zero below, so the earlier offsets stay.
    if (size.isEmpty())
        return;

    setTexelOffsets (program.get(), texelWidthOffsetUniform, texelHeightOffsetUniform, 0.0f, 1.0f / size.height);
    setTexelOffsets (secondProgram.get(), secondTexelWidthOffsetUniform, secondTexelHeightOffsetUniform,
                     1.0f / size.width, 0.0f);
}

void GPUImageTwoPassTextureSamplingFilter::setTexelOffsets (const GLProgram* program, GLint widthOffsetUniform,
                                                            GLint heightOffsetUniform, float widthOffset,
                                                            float heightOffset)
{
    if (program == nullptr)
        return;

    // glUniform1f writes to whichever program is active, so this one must be activated first.
    program->activate();

    if (widthOffsetUniform >= 0)
        glUniform1f (widthOffsetUniform, widthOffset);
    if (heightOffsetUniform >= 0)
        glUniform1f (heightOffsetUniform, heightOffset);
}
