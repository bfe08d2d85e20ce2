#include "imaging/CpuEffectEngine.h"

#include "imaging/CpuBlur.h"
#include "imaging/CpuKernel.h"
#include "imaging/CpuLabCodes.h"
#include "imaging/CpuOrientation.h"
#include "imaging/CpuStreak.h"
#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
/** A value from outside that is not a finite number counts as 0, and
    lengths stay far below what would overflow the sampling arithmetic. */
float finiteOrZero (float value, float limit = 1.0e6f)
{
    return std::isfinite (value) ? std::clamp (value, -limit, limit) : 0.0f;
}

bool hasPixels (const SxImageRgbaBytes* image)
{
    return image != nullptr && ! image->isEmpty();
}

void giveSize (SxImageRgbaBytes& image, int width, int height)
{
    if (image.width != width || image.height != height || image.data == nullptr)
        resize (&image, width, height, resampleNone);
}

/** The bytes of each pixel from byte first on, count of them, copied into
    a plane of count values a pixel (count known when compiled, so the
    loops unroll). */
template <int count>
void gatherBytes (const SxImageRgbaBytes& image, int first, const CpuPixels& plane)
{
    RowParallel::forEachBand (image.height, image.byteCount() * 2, [&] (int top, int end)
    {
        for (int y = top; y < end; ++y)
        {
            const uint8_t* __restrict in = image.getLine (y) + first;
            uint8_t* __restrict out = plane.row (y);
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < count; ++c)
                    out[x * count + c] = in[x * 4 + c];
        }
    });
}

/** sharp + (sharp - blurred) * amount, clamped and rounded, for the bytes
    gatherBytes took. */
template <int count>
void sharpenBytes (SxImageRgbaBytes& image, int first, const CpuPixels& blurredPlane, const float* amounts)
{
    float amount[count];
    for (int c = 0; c < count; ++c)
        amount[c] = amounts[first + c];

    RowParallel::forEachBand (image.height, image.byteCount() * 3, [&] (int top, int end)
    {
        for (int y = top; y < end; ++y)
        {
            const uint8_t* __restrict blur = blurredPlane.row (y);
            uint8_t* __restrict out = image.getLine (y) + first;
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < count; ++c)
                {
                    const float s = out[x * 4 + c];
                    const float v = s + (s - (float) blur[x * count + c]) * amount[c];
                    out[x * 4 + c] = (uint8_t) std::clamp (v + 0.5f, 0.0f, 255.0f);
                }
        }
    });
}

/** Unsharp mask of the colour bytes whose amount is not 0 (byte 0 is
    alpha, 1..3 the channels), in place, as the shaders' unsharp groups do
    it: the blur render by render in 8 bits, then sharp + (sharp - blurred)
    * amount, clamped and stored in 8 bits. */
void unsharpChannels (SxImageRgbaBytes& image, float radius, const std::array<float, 4>& amounts)
{
    int first = 0, last = 0;
    for (int c = 1; c < 4; ++c)
        if (amounts[(size_t) c] != 0.0f)
        {
            first = first == 0 ? c : first;
            last = c;
        }
    if (first == 0)
        return;

    // Bytes between two sharpened ones go through the blur too, with their
    // amount 0 they come out as they went in.
    const int count = last - first + 1;
    const int width = image.width, height = image.height;
    // Kept between calls: a fresh buffer of this size costs its page faults.
    thread_local std::vector<uint8_t> blurred;
    blurred.resize ((size_t) width * (size_t) height * (size_t) count);
    const CpuPixels plane { blurred.data(), width, height, count };

    switch (count)
    {
        case 1: gatherBytes<1> (image, first, plane); break;
        case 2: gatherBytes<2> (image, first, plane); break;
        default: gatherBytes<3> (image, first, plane); break;
    }

    CpuKernel::gaussianDesignBlur (plane, radius);

    switch (count)
    {
        case 1: sharpenBytes<1> (image, first, plane, amounts.data()); break;
        case 2: sharpenBytes<2> (image, first, plane, amounts.data()); break;
        default: sharpenBytes<3> (image, first, plane, amounts.data()); break;
    }
}

/** image's colours as the shaders' 8-bit Lab codes, in place (and back). */
void convertToLab (SxImageRgbaBytes& image)
{
    RowParallel::forEachBand (image.height, image.byteCount() * 8, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            CpuLabCodes::toLab (image.getLine (y), image.getLine (y), (size_t) image.width);
        }
    });
}

void convertFromLab (SxImageRgbaBytes& image)
{
    RowParallel::forEachBand (image.height, image.byteCount() * 8, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            CpuLabCodes::toRgb (image.getLine (y), image.getLine (y), (size_t) image.width);
        }
    });
}

/** The lighten blend of a pass pixel over the merged pixel (the shader's,
    at full strength): the larger colour, the pass's alpha; a pass pixel that
    is not opaque mixes towards itself. */
inline void lightenPixel (uint8_t* merged, const uint8_t* pass)
{
    if (pass[0] == 255)
    {
        merged[0] = 255;
        for (int c = 1; c < 4; ++c)
            merged[c] = std::max (merged[c], pass[c]);
        return;
    }

    const float alpha = pass[0] / 255.0f;
    for (int c = 1; c < 4; ++c)
    {
        const float larger = std::max (merged[c], pass[c]) / 255.0f;
        const float v = larger * alpha + pass[c] / 255.0f * (1.0f - alpha);
        merged[c] = (uint8_t) std::clamp (v * 255.0f + 0.5f, 0.0f, 255.0f);
    }
    merged[0] = pass[0];
}
} // namespace

void CpuEffectEngine::orientationField (SxImageRgbaBytes* image, bool fullSize, float preBlur, float smoothing)
{
    if (fieldOnGpu)
        ofKind (Kind::gpu).orientationField (image, fullSize, preBlur, smoothing);
    else if (hasPixels (image))
        CpuOrientation::orientationField (*image, fullSize, preBlur, smoothing);
}

SxImageRgbaBytes* CpuEffectEngine::smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                                     float flowLength, float scale)
{
    if (fieldOnGpu)
        return ofKind (Kind::gpu).smoothAlongField (source, orientation, flowLength, scale);
    if (source.isEmpty())
        return nullptr;
    auto* smoothed = new SxImageRgbaBytes (source.width, source.height);
    CpuOrientation::smoothAlongField (source, orientation, flowLength, scale, *smoothed);
    return smoothed;
}

void CpuEffectEngine::labSharpen (SxImageRgbaBytes* image, float radius, float lightness, float colourA, float colourB)
{
    if (! hasPixels (image))
        return;

    const float longest = 4.0f * (float) (image->width + image->height);
    convertToLab (*image);
    unsharpChannels (*image, std::clamp (finiteOrZero (radius), 0.0f, longest),
                     { 0.0f, finiteOrZero (lightness), finiteOrZero (colourA), finiteOrZero (colourB) });
    convertFromLab (*image);
}

void CpuEffectEngine::unsharp (SxImageRgbaBytes* image, float radius, float amount)
{
    if (! hasPixels (image))
        return;

    const float longest = 4.0f * (float) (image->width + image->height);
    const float a = finiteOrZero (amount);
    unsharpChannels (*image, std::clamp (finiteOrZero (radius), 0.0f, longest), { 0.0f, a, a, a });
}

void CpuEffectEngine::saturateContrastGamma (SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                                             const std::array<float, 4>& weights)
{
    if (! hasPixels (image))
        return;

    // As the shader receives them: contrast and gamma arrive plus one.
    const float contrastAmount = std::isfinite (contrast) ? contrast + 1.0f : 1.0f;
    const float gammaAmount = std::isfinite (gamma) ? gamma + 1.0f : 1.0f;
    const float power = 1.0f / std::max (gammaAmount, 1.0e-3f);
    const float saturate = std::isfinite (saturation) ? saturation : 1.0f;
    const std::array<float, 4> w { 0.0f, finiteOrZero (weights[1]), finiteOrZero (weights[2]), finiteOrZero (weights[3]) };

    RowParallel::forEachBand (image->height, image->byteCount() * 2, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            uint8_t* p = image->getLine (y);
            for (int x = 0; x < image->width; ++x, p += 4)
            {
                const float rgb[3] = { p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f };
                const float luminance = rgb[0] * w[1] + rgb[1] * w[2] + rgb[2] * w[3];
                for (int c = 0; c < 3; ++c)
                {
                    float v = luminance + (rgb[c] - luminance) * saturate;
                    v = std::clamp ((v - 0.5f) * contrastAmount + 0.5f, 0.0f, 1.0f);
                    if (power != 1.0f)
                        v = std::pow (v, power);
                    p[c + 1] = (uint8_t) (std::isfinite (v) ? v * 255.0f + 0.5f : 0.0f);
                }
            }
        }
    });
}

void CpuEffectEngine::strokePass (const SxImageRgbaBytes& smoothed, SxImageRgbaBytes& result, const StrokePassValues& values)
{
    if (smoothed.isEmpty())
        return;

    // A streak longer than the picture's diagonal (four times over) looks no
    // different and only costs.
    const float longest = 4.0f * (float) (smoothed.width + smoothed.height);
    StrokePassValues v;
    v.strokeLength = std::clamp (finiteOrZero (values.strokeLength), 0.0f, longest);
    v.angle = std::isfinite (values.angle) ? values.angle : 0.0;
    v.detailRadius = std::clamp (finiteOrZero (values.detailRadius), 0.0f, longest);
    v.detailAmount = finiteOrZero (values.detailAmount);
    v.glowRadius = std::clamp (finiteOrZero (values.glowRadius), 0.0f, longest);
    v.glowAmount = finiteOrZero (values.glowAmount);

    giveSize (result, smoothed.width, smoothed.height);
    CpuStreak::streak (smoothed, result, v.strokeLength, v.angle);
    unsharpChannels (result, v.detailRadius, { 0.0f, v.detailAmount, v.detailAmount, v.detailAmount });

    // The glow sharpens the lightness only; the colour passes through.
    convertToLab (result);
    unsharpChannels (result, v.glowRadius, { 0.0f, v.glowAmount, 0.0f, 0.0f });
    convertFromLab (result);
}

void CpuEffectEngine::drawStrokes (SxImageRgbaBytes& merged, const SxImageRgbaBytes& smoothed, const StrokeSet& strokes,
                                   SxImageRgbaBytes* scratch, const PassDone& passDone)
{
    if (smoothed.isEmpty() || strokes.passes.empty())
        return;

    SxImageRgbaBytes ownScratch;
    SxImageRgbaBytes& pass = scratch != nullptr && scratch != &smoothed ? *scratch : ownScratch;

    const int count = (int) strokes.passes.size();
    for (int i = 0; i < count; ++i)
    {
        // Each stage inside a pass runs on every core; the first pass goes
        // straight into the merged image.
        if (i == 0)
        {
            strokePass (smoothed, merged, strokes.passes[0]);
        }
        else
        {
            strokePass (smoothed, pass, strokes.passes[(size_t) i]);
            RowParallel::forEachBand (merged.height, merged.byteCount() * 2, [&] (int first, int end)
            {
                for (int y = first; y < end; ++y)
                {
                    uint8_t* m = merged.getLine (y);
                    const uint8_t* p = pass.getLine (y);
                    for (int x = 0; x < merged.width; ++x)
                        lightenPixel (m + (size_t) x * 4, p + (size_t) x * 4);
                }
            });
        }
        if (passDone)
            passDone (i + 1, count);
    }
}
