#pragma once

#include "gpu/GPUImageRepeatedTwoPassFilter.h"

/** The smallest blur: per pass the centre (weight 0.2) and one sample blurSize
    texels to each side (0.4 each), first along the column, then along the
    row. Linear filtering makes a fractional blurSize mix two texels, so the
    blur grows continuously from 0 (the input unchanged) to 1.5 texels.
    Cached under its class name. */
class GPUImageFractionalBoxBlurFilter : public GPUImageRepeatedTwoPassFilter
{
public:
    GPUImageFractionalBoxBlurFilter();

    /** Builds both programs and sets blurSize to 1. The alpha-weighted
        averaging is not provided: the flag is kept and plain averaging used. */
    virtual bool setUp (bool alphaWeighted);
    /** Stores the distance of the side samples in texels, for both passes. */
    virtual void setBlurSize (float value);

    float getBlurSize() const { return blurSize; }
    bool isAlphaWeighted() const { return alphaWeighted; }

protected:
    float blurSize = 1.0f;
    GLint blurSizeUniform = -1;
    GLint secondBlurSizeUniform = -1;
    bool alphaWeighted = false;
};
