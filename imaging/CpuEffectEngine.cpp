#include "imaging/CpuEffectEngine.h"

#include "imaging/CpuBlur.h"
#include "imaging/CpuKernel.h"
#include "imaging/CpuLabCodes.h"
#include "imaging/CpuOrientation.h"
#include "imaging/CpuStreak.h"
#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/ScratchBuffers.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
void giveSize (SxImageRgbaBytes& image, int width, int height)
{
    // An image that already fits keeps its buffer, so drawStrokes can reuse its scratch image from
    // pass to pass. The data test covers an image with the right size but no buffer yet.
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
    // A fresh buffer of this size would cost its page faults.
    const ScratchBuffers::Lease blurred ((size_t) width * (size_t) height * (size_t) count);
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

} // namespace

bool CpuEffectEngine::orientationFieldOf (SxImageRgbaBytes& image, bool fullSize, float preBlur, float smoothing)
{
    if (fieldOnGpu)
        return ofKind (Kind::gpu).orientationField (&image, fullSize, preBlur, smoothing);
    CpuOrientation::orientationField (image, fullSize, preBlur, smoothing);
    return true;
}

SxImageRgbaBytes* CpuEffectEngine::smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* orientation,
                                                     float flowLength, float scale)
{
    if (fieldOnGpu)
        return ofKind (Kind::gpu).smoothAlongField (source, orientation, flowLength, scale);
    if (source.isEmpty())
        return nullptr;
    // Ownership goes to the caller, who has to delete the image. An empty source has returned
    // nullptr above, so the result must be checked.
    auto* smoothed = new SxImageRgbaBytes (source.width, source.height);
    CpuOrientation::smoothAlongField (source, orientation, flowLength, scale, *smoothed);
    return smoothed;
}

bool CpuEffectEngine::labSharpenOf (SxImageRgbaBytes& image, float radius, float lightness, float colourA, float colourB)
{
    convertToLab (image);
    unsharpChannels (image, radius, { 0.0f, lightness, colourA, colourB });
    convertFromLab (image);
    return true;
}

bool CpuEffectEngine::unsharpOf (SxImageRgbaBytes& image, float radius, float amount)
{
    unsharpChannels (image, radius, { 0.0f, amount, amount, amount });
    return true;
}

bool CpuEffectEngine::saturateContrastGammaOf (SxImageRgbaBytes& image, float saturation, float contrast, float gamma,
                                               const std::array<float, 4>& w)
{
    // As the shader receives them: contrast and gamma arrive plus one.
    const float contrastAmount = contrast + 1.0f;
    const float power = 1.0f / std::max (gamma + 1.0f, 1.0e-3f);

    RowParallel::forEachBand (image.height, image.byteCount() * 2, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            uint8_t* p = image.getLine (y);
            for (int x = 0; x < image.width; ++x, p += 4)
            {
                const float rgb[3] = { p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f };
                const float luminance = rgb[0] * w[1] + rgb[1] * w[2] + rgb[2] * w[3];
                for (int c = 0; c < 3; ++c)
                {
                    float v = luminance + (rgb[c] - luminance) * saturation;
                    v = std::clamp ((v - 0.5f) * contrastAmount + 0.5f, 0.0f, 1.0f);
                    if (power != 1.0f)
                        v = std::pow (v, power);
                    p[c + 1] = (uint8_t) (std::isfinite (v) ? v * 255.0f + 0.5f : 0.0f);
                }
            }
        }
    });
    return true;
}

bool CpuEffectEngine::strokePass (const SxImageRgbaBytes& smoothed, SxImageRgbaBytes& result, const StrokePassValues& values)
{
    if (smoothed.isEmpty())
        return true;

    const auto v = clampedPass (values, smoothed.width, smoothed.height);
    giveSize (result, smoothed.width, smoothed.height);
    CpuStreak::streak (smoothed, result, v.strokeLength, v.angle);
    unsharpChannels (result, v.detailRadius, { 0.0f, v.detailAmount, v.detailAmount, v.detailAmount });

    // The glow sharpens the lightness only; the colour passes through.
    convertToLab (result);
    unsharpChannels (result, v.glowRadius, { 0.0f, v.glowAmount, 0.0f, 0.0f });
    convertFromLab (result);
    return true;
}

std::unique_ptr<EffectEngine::StrokePasses> CpuEffectEngine::startStrokePasses (const SxImageRgbaBytes& smoothed, float, float)
{
    // Each stage inside a pass runs on every core.
    struct Passes : StrokePasses
    {
        explicit Passes (const SxImageRgbaBytes& image) : smoothed (image) {}
        bool draw (SxImageRgbaBytes& result, const StrokePassValues& pass) override { return strokePass (smoothed, result, pass); }
        const SxImageRgbaBytes& smoothed;
    };
    return std::make_unique<Passes> (smoothed);
}
