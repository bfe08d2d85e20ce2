#include "imaging/TiledImageOperations.h"

#include "gpu/GPUImageBlurTensors.h"
#include "gpu/GPUImageGaussianBlur.h"
#include "gpu/GPUImageGetTensors.h"
#include "gpu/GPUImageGetTensorsAngle.h"
#include "gpu/GPUImageLabToRGBColorConversion.h"
#include "gpu/GPUImageLightenMode.h"
#include "gpu/GPUImageRGBToLabColorConversion.h"
#include "gpu/GPUImageSaturateContrastGamma.h"
#include "imaging/GpuFilterChain.h"
#include "imaging/GpuTiling.h"
#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/StrokePassSession.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledFilterSetUp.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

using namespace TiledFilterSetUp;

namespace
{
/** The orientation field is computed on an image whose longer side is this long. */
constexpr int orientationSide = 1000;
/** Far beyond any smoothing the controls offer. */
constexpr int maxTensorRenders = 100;

bool hasPixels (const SxImageRgbaBytes* image)
{
    return image != nullptr && ! image->isEmpty();
}

/** The tensor smoothing's spread and render count for a smoothing amount.
    The count comes from a user value: a value that is not a number counts
    as 0, and the count is bounded. */
void setUpTensorBlur (GPUImageBlurTensors& blur, float smoothing)
{
    const float amount = std::isnan (smoothing) ? 0.0f : smoothing;

    if (amount <= 12.0f)
    {
        blur.setBlurSpread (0.125f * amount);
        blur.setIterations (1);
    }
    else
    {
        blur.setBlurSpread (amount / 20.0f);
        blur.setIterations ((int) std::min (amount / 10.0f + 1.0f, (float) maxTensorRenders));
    }
}

/** The second image a lighten tile reads: the image itself for a single
    tile (the texture is stretched over the tile), else its part under the
    tile at the tile's size, kept alive by the chain. */
const SxImageRgbaBytes* secondImageFor (GpuFilterChain& chain, const SxImageRgbaBytes* other, const GpuTile& tile)
{
    if (other == nullptr || tile.coversWholeImage())
        return other;

    return chain.keep (companionTile (*other, tile.imageWidth, tile.imageHeight, tile.outer));
}

bool isOpaque (const SxImageRgbaBytes& image)
{
    const uint8_t* pixel = image.data;

    for (size_t i = 0, count = (size_t) image.width * (size_t) image.height; i < count; ++i, pixel += 4)
        if (*pixel != 255)
            return false;

    return true;
}

/** What the lighten shader gives for an opaque second image of the same size
    at full strength, byte for byte: each colour channel the larger of the two
    (8-bit values convert to the GPU's floats and back exactly) and alpha 255
    (the second image's). It needs no upload or read-back. */
void lightenWithOpaque (SxImageRgbaBytes& image, const SxImageRgbaBytes& other)
{
    RowParallel::forEachBand (image.height, image.byteCount() * 3, [&] (int first, int end)
    {
        uint8_t* out = image.getLine (first);
        const uint8_t* in = other.getLine (first);
        const size_t bytes = (size_t) (end - first) * (size_t) image.width * 4;
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i opaque = _mm_set1_epi32 (0xff);

        for (; i + 16 <= bytes; i += 16)
        {
            const __m128i larger = _mm_max_epu8 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (out + i)),
                                                 _mm_loadu_si128 (reinterpret_cast<const __m128i*> (in + i)));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), _mm_or_si128 (larger, opaque));
        }
#endif
        for (; i < bytes; i += 4)
        {
            out[i] = 255;

            for (size_t c = 1; c < 4; ++c)
                out[i + c] = std::max (out[i + c], in[i + c]);
        }
    });
}
} // namespace

std::pair<int, int> orientationFieldSize (int width, int height)
{
    if (width <= 0 || height <= 0)
        return { std::max (width, 0), std::max (height, 0) };

    const long long w = width, h = height;

    if (w >= h)
        return { orientationSide, (int) (1 + h * (orientationSide - 1) / w) };

    return { (int) (1 + w * (orientationSide - 1) / h), orientationSide };
}

void orientationField (SxImageRgbaBytes* image, bool fullSize, float preBlur, float smoothing)
{
    if (! hasPixels (image))
        return;

    if (! fullSize)
    {
        const auto [width, height] = orientationFieldSize (image->width, image->height);
        resize (image, width, height, resampleBilinear);
    }

    const double k = std::max (image->width, image->height) / 1024.0;

    runTiled (image, [&] (GpuFilterChain& chain, const GpuTile&)
    {
        if (preBlur > 0.0f)
        {
            auto* blur = new GPUImageGaussianBlur();
            blur->setUp (2, false, preBlur);
            chain.append (blur);
        }

        chain.append (cachedFilter<GPUImageGetTensors>())->prepare();

        auto* tensorBlur = chain.append (cachedFilter<GPUImageBlurTensors>());
        tensorBlur->prepare();
        setUpTensorBlur (*tensorBlur, smoothing);

        chain.append (cachedFilter<GPUImageGetTensorsAngle>())->prepare();
    },
    largestTile, (2.0 * smoothing + 5.0) * k);
}

void directionalStrokePass (SxImageRgbaBytes* result, const SxImageRgbaBytes* source, const SxImageRgbaBytes* orientation,
                            float flowLength, float strokeLength, double angle, float detailRadius, float detailAmount,
                            float glowRadius, float glowAmount, float scale)
{
    if (result == nullptr || ! hasPixels (source))
        return;

    StrokePassSession (source, orientation, flowLength, scale)
        .pass (result, strokeLength, angle, detailRadius, detailAmount, glowRadius, glowAmount);
}

void unsharp (SxImageRgbaBytes* image, float radius, float amount)
{
    if (! hasPixels (image))
        return;

    runTiled (image, [&] (GpuFilterChain& chain, const GpuTile&) { chain.append (unsharpMask (radius, amount)); },
              largestTile, 2.0 * radius);
}

void labSharpen (SxImageRgbaBytes* image, float radius, float lightness, float colourA, float colourB)
{
    if (! hasPixels (image))
        return;

    runTiled (image, [&] (GpuFilterChain& chain, const GpuTile&)
    {
        chain.append (preparedFilter<GPUImageRGBToLabColorConversion>());
        chain.append (channelUnsharpMask (radius, lightness, colourA, colourB));
        chain.append (preparedFilter<GPUImageLabToRGBColorConversion>());
    },
    // The blur reaches up to about twice its radius (as unsharp's apron
    // allows); an apron of only the radius left seams of ten levels and more.
    largestTile, 2.0 * radius);
}

void saturateContrastGamma (SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                            const std::array<float, 4>& weights)
{
    if (! hasPixels (image))
        return;

    runTiled (image, [&] (GpuFilterChain& chain, const GpuTile&)
    {
        auto* filter = chain.append (cachedFilter<GPUImageSaturateContrastGamma>());
        filter->prepare();
        filter->setConversionMatrix (weights[0], weights[1], weights[2], weights[3]);
        filter->setSaturation (saturation);
        filter->setContrast (contrast);
        filter->setGamma (gamma);
    },
    largestTile, 0.0, GpuTextureShare::wholeLimit);
}

void lightenCombine (SxImageRgbaBytes* image, const SxImageRgbaBytes* other, float mix)
{
    // Lightening with nothing leaves the image; the blend would otherwise
    // read an empty texture and wipe it.
    if (! hasPixels (image) || ! hasPixels (other))
        return;

    // The effect merges opaque stroke images of its own size at full
    // strength, where the shader's answer is known exactly.
    if (mix == 1.0f && other->width == image->width && other->height == image->height && isOpaque (*other))
    {
        lightenWithOpaque (*image, *other);
        return;
    }

    runTiled (image, [&] (GpuFilterChain& chain, const GpuTile& tile)
    {
        auto* lighten = chain.append (cachedFilter<GPUImageLightenMode>());
        lighten->prepare();
        lighten->setSecondImage (spanOf (secondImageFor (chain, other, tile)));
        lighten->setStrength (mix);
    },
    largestTile, 0.0);
}
