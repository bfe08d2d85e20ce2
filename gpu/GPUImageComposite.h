#pragma once

#include "gpu/GPUImageFilter.h"


/** Blends the input with a second image given as a CPU buffer, uploaded as
    "srcImageTexture" (texture unit 3) at every render and stretched over the
    same area whatever its size. "strength" scales the second image. */
class GPUImageComposite : public GPUImageFilter
{
public:
    ~GPUImageComposite() override;

    /** Builds the program from the two texts and looks up "srcImageTexture"
        and "strength"; strength becomes 1. */
    virtual bool setUpComposite (const juce::String& vertexSource, const juce::String& fragmentSource);
    /** strength = value, and "strength" = value for the next render. */
    virtual void setStrength (float value);
    /** Remembers the image (not owned): it must stay alive and unchanged
        until the filter has rendered. */
    virtual void setSecondImage (ConstRgbaPixelSpan image);

    /** Also deletes the second texture. */
    void freeOutputTexture() override;
    void cleanUp() override;

    float getStrength() const { return strength; }
    GLuint getSecondTexture() const { return secondTexture; }

protected:
    /** Uploads the second image on texture unit 3 and points "srcImageTexture" at it. */
    void prepareExtraInputs() override;

private:
    ConstRgbaPixelSpan secondImage;
    GLuint secondTexture = 0;
    float strength = 1.0f;
    GLint secondImageUniform = -1;
    GLint strengthUniform = -1;
};
