#pragma once

#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"


/** Smooths the colour image along the orientation field of
    GPUImageGetTensorsAngle (line integral convolution): each pixel averages
    the samples of its flow line, flowLength steps to each side, each step
    `scale` pixels long. The field comes from a CPU buffer uploaded as the
    tensor texture (unit 4) for the render; it may be smaller than the input
    and is read at the same normalised coordinates, linearly interpolated.

    The numbers are written into the shader text (constant loop bounds), so
    use the program cache with source verification. */
class GPUImageAnisotropicSmooth : public GPUImageMultiPassTextureSamplingFilter
{
public:
    ~GPUImageAnisotropicSmooth() override;

    /** Remembers the field (not owned; it must stay alive and unchanged until
        the filter has rendered) and builds the program for these values. */
    virtual bool setUp (ConstRgbaPixelSpan tensorImage, float flowLength, float scale);

    /** Uploads the field on texture unit 4 for the single pass, then deletes it. */
    void renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    /** The steps to each side as written into the shader: max (flowLength, 1)
        truncated, limited to maxFlowLength (non-numbers give 1). */
    static juce::String flowLengthText (float flowLength);
    /** The step length as written into the shader: two decimals ("0.50"),
        limited to 0 .. maxScale (non-numbers give 0.00). */
    static juce::String scaleText (float scale);

    static constexpr int maxFlowLength = 512;
    static constexpr double maxScale = 1000.0;

    const juce::String& getFragmentSource() const { return fragmentSource; }
    GLuint getTensorTexture() const { return tensorTexture; }

protected:
    void prepareExtraInputs() override;

private:
    void deleteTensorTexture();

    ConstRgbaPixelSpan tensorImage;
    GLint tensorImageUniform = -1;
    GLuint tensorTexture = 0;
    juce::String fragmentSource;
};
