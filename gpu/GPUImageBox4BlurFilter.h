#pragma once

#include "gpu/GPUImageRepeatedTwoPassFilter.h"

/** The common part of the wide box blurs: samples at odd half-texel distances
    (1.5, 3.5, ...) times blurSpread, each averaging two texels through linear
    filtering, so a pass covers twice as many texels as it takes samples.
    Only the subclasses, which bring their shader texts, are built. Each
    subclass is cached under its own class name. */
class GPUImageBox4BlurFilter : public GPUImageRepeatedTwoPassFilter
{
public:
    GPUImageBox4BlurFilter();

    /** Builds both programs of the subclass and sets blurSpread to 1. The
        alpha-weighted averaging is not provided: the flag is kept and plain
        averaging used. */
    virtual bool setUp (bool alphaWeighted) = 0;
    /** Stores the factor on the sample distances, for both passes. */
    virtual void setBlurSpread (float value);

    float getBlurSpread() const { return blurSpread; }
    bool isAlphaWeighted() const { return alphaWeighted; }

protected:
    /** The set-up shared by the subclasses: both passes from the embedded
        shader files vertexFile and fragmentFile. */
    bool setUpFromShaderFiles (bool alphaWeighted, const char* vertexFile, const char* fragmentFile);

    float blurSpread = 1.0f;
    GLint blurSpreadUniform = -1;
    GLint secondBlurSpreadUniform = -1;
    bool alphaWeighted = false;
};
