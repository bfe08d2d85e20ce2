#pragma once

#include "gpu/GPUImageTextureSamplingFilter.h"

#include <array>

/** Saturation, contrast and gamma in one pass. Saturation mixes each pixel
    with its luminance (weights from the conversion matrix), contrast scales
    around mid-grey, gamma raises to the power 1 / gamma; the values 1, 1, 1
    leave a pixel unchanged. */
class GPUImageSaturateContrastGamma : public GPUImageTextureSamplingFilter
{
public:
    using Matrix = std::array<float, 3>;

    /** Builds the program and sets the default matrix and the values that
        leave pixels unchanged (saturation 1, contrast 0, gamma 0). */
    void prepare() override;
    /** Sets "CONVERSION_MATRIX" on the program, then renders as the base does. */
    void renderPass (const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    /** The matrix becomes (y, z, w), the luminance weights of red, green and
        blue; x (the weight of the channel in front) is not used. */
    virtual void setConversionMatrix (float x, float y, float z, float w);
    /** "saturateAmount" = amount. */
    virtual void setSaturation (float amount);
    /** "contrastAmount" = amount + 1, so 0 means unchanged. */
    virtual void setContrast (float amount);
    /** "gammaAmount" = amount + 1, so 0 means unchanged. */
    virtual void setGamma (float amount);

    const Matrix& getConversionMatrix() const { return conversionMatrix; }
    static constexpr Matrix defaultConversionMatrix { 0.2125f, 0.7154f, 0.0721f };

private:
    Matrix conversionMatrix = defaultConversionMatrix;
    GLint conversionMatrixUniform = -1;
};
