#pragma once

#include "gpu/GPUImageTwoPassTextureSamplingFilter.h"

/** A separable two-pass filter whose whole two-pass render can be repeated on
    its own result: repeating a box blur n times approaches a Gaussian of n
    times the variance without adding samples per pass. The box blurs share
    this render. */
class GPUImageRepeatedTwoPassFilter : public GPUImageTwoPassTextureSamplingFilter
{
public:
    /** The two-pass render from the source, then, while fewer than
        iterations renders were made, the two-pass render again from this
        filter's own result with the standard texture coordinates. */
    void renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    /** How many two-pass renders one frame makes; below 1 renders once. */
    virtual void setIterations (int count) { iterations = count; }
    int getIterations() const { return iterations; }

protected:
    /** The set-up of the box blurs with fixed texts: both passes from the same
        embedded vertex and fragment files, and the look-up of the filter's
        own float uniform in both programs. Returns whether both are usable. */
    bool initBothPassesFromFiles (const char* vertexFile, const char* fragmentFile, const char* uniformName,
                                  GLint& firstLocation, GLint& secondLocation);
    /** Stores the float under name for the next render of both passes. */
    void storeFloatForBothPasses (const juce::String& name, float value);

    int iterations = 1;
};
