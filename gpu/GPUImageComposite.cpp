/*
 * Adds a second image from CPU memory to the single-pass filter. setSecondImage only keeps a view
 * of the pixels; prepareExtraInputs uploads them, called by the base renderPass between binding
 * the source texture and drawing.
 */
#include "gpu/GPUImageComposite.h"

#include "gpu/GPUImageTexturePool.h"

namespace
{
constexpr int secondTextureUnit = 3;
}

GPUImageComposite::~GPUImageComposite()
{
    deleteTexture (secondTexture);
}

bool GPUImageComposite::setUpComposite (const juce::String& vertexSource, const juce::String& fragmentSource)
{
    const bool usable = initShaders (vertexSource, fragmentSource);
    secondImageUniform = program->findUniform ("srcImageTexture");
    strengthUniform = program->findUniform ("strength");
    strength = 1.0f;
    return usable;
}

void GPUImageComposite::setStrength (float value)
{
    strength = value;
    storeFloat ("strength", value);
}

void GPUImageComposite::setSecondImage (ConstRgbaPixelSpan image)
{
    secondImage = image;
}

void GPUImageComposite::prepareExtraInputs()
{
    // Created on first use, since renderPass has made the context current by the time it calls
    // this.
    if (secondTexture == 0)
        secondTexture = createTexture();

    // Unit 3 leaves unit 2 alone, where renderPass has just bound the source texture.
    bindTextureToSampler (secondTexture, secondTextureUnit, secondImageUniform);

    // An absent or empty image uploads an empty texture.
    const bool hasImage = ! secondImage.isEmpty();
    GPUImageTexturePool::upload (secondTexture, hasImage ? secondImage.width : 0, hasImage ? secondImage.height : 0,
                                 hasImage ? secondImage.data : nullptr);
}

void GPUImageComposite::freeOutputTexture()
{
    GPUImageFilter::freeOutputTexture();
    deleteTexture (secondTexture);
}

void GPUImageComposite::cleanUp()
{
    deleteTexture (secondTexture);
    GPUImageFilter::cleanUp();
}
