#pragma once

#include "gpu/GPUImageRepeatedTwoPassFilter.h"

/** Smooths the encoded structure tensors of GPUImageGetTensors with two
    separable seven-sample passes (along the columns, then the rows). Wider
    smoothing spaces the samples further apart (blurSpread) and repeats the
    render (iterations) instead of adding samples. */
class GPUImageBlurTensors : public GPUImageRepeatedTwoPassFilter
{
public:
    /** Builds both programs from the same texts, then setBlurSpread (1.0). */
    void prepare() override;

    /** Sample spacing in texels; set at once in both programs. */
    virtual void setBlurSpread (float value);
    float getBlurSpread() const { return blurSpread; }

private:
    float blurSpread = 1.0f;
    GLint blurSpreadUniform = -1;
    GLint secondBlurSpreadUniform = -1;
};
