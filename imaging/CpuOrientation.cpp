/*
 * Finds the direction in which edges run at each pixel, and smooths a picture along those
 * directions. orientationField optionally shrinks and blurs the image, builds a tensor of colour
 * gradients, smooths it, and overwrites the image with doubled angles and a coherence.
 * smoothAlongField takes such a field, of any size, and for each pixel walks both ways along it,
 * averaging the source samples it meets. Angles are stored doubled because a line has no sign:
 * opposite directions become the same vector and can be averaged without cancelling.
 */
#include "imaging/CpuOrientation.h"

#include "imaging/CpuBlur.h"
#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledImageOperations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** Far beyond any smoothing the controls offer (as the shader chain). */
constexpr int maxTensorRenders = 100;
/** Tensor smoothings reaching further than this use running boxes. */
constexpr int tensorTapsReach = 16;

/** A float plane of channels values per pixel. */
struct Plane
{
    int width = 0, height = 0, channels = 0;
    std::vector<float> values;

    float* row (int y) { return values.data() + (size_t) y * (size_t) width * (size_t) channels; }
    const float* row (int y) const { return values.data() + (size_t) y * (size_t) width * (size_t) channels; }
};

/** The weights of the tensor smoothing's seven samples (binomial, spaced
    spread pixels apart, read with linear filtering) as taps. */
std::vector<float> tensorBlurTaps (float spread)
{
    static constexpr float binomial[7] = { 1, 6, 15, 20, 15, 6, 1 };
    // The extra 1 leaves room for the second tap of a sample that falls between pixels.
    const int reach = (int) std::ceil (3.0f * std::abs (spread)) + 1;
    std::vector<float> taps ((size_t) (2 * reach + 1), 0.0f);
    for (int k = -3; k <= 3; ++k)
    {
        const float offset = (float) k * spread;
        const float base = std::floor (offset);
        // A sample between two pixels splits its weight as linear filtering would: with spread 0.5
        // and k = -3 the offset is -1.5, so the pixels at -2 and -1 each get half of 1 / 64. The
        // taps sum to 1, and spread 0 leaves a single tap that changes nothing.
        const float f = offset - base;
        const int i = (int) base + reach;
        taps[(size_t) i] += binomial[k + 3] / 64.0f * (1.0f - f);
        if (f > 0.0f)
            taps[(size_t) i + 1] += binomial[k + 3] / 64.0f * f;
    }
    return taps;
}

/** Bilinear sample at pixel coordinates of a width x height picture whose
    pixel (x, y) starts at pixelAt (x, y), channels values each; edges clamped. */
template <typename PixelAt>
inline void bilinear (int width, int height, int channels, float x, float y, PixelAt pixelAt, float* out)
{
    x = std::clamp (x, 0.0f, (float) (width - 1));
    y = std::clamp (y, 0.0f, (float) (height - 1));
    const int x0 = (int) x, y0 = (int) y;
    // On the last column or row both neighbours are the same pixel, so nothing past the edge is
    // read.
    const int x1 = std::min (x0 + 1, width - 1), y1 = std::min (y0 + 1, height - 1);
    const float fx = x - (float) x0, fy = y - (float) y0;
    const auto* a = pixelAt (x0, y0);
    const auto* b = pixelAt (x1, y0);
    const auto* c = pixelAt (x0, y1);
    const auto* d = pixelAt (x1, y1);
    for (int k = 0; k < channels; ++k)
    {
        const float top = (float) a[k] + ((float) b[k] - (float) a[k]) * fx;
        const float bottom = (float) c[k] + ((float) d[k] - (float) c[k]) * fx;
        out[k] = top + (bottom - top) * fy;
    }
}

inline void sample (const Plane& p, float x, float y, float* out)
{
    bilinear (p.width, p.height, p.channels, x, y,
              [&p] (int px, int py) { return p.row (py) + (size_t) px * (size_t) p.channels; }, out);
}

inline void sampleBytes (const SxImageRgbaBytes& image, float x, float y, float* out)
{
    bilinear (image.width, image.height, 4, x, y,
              [&image] (int px, int py) { return image.getLine (py) + (size_t) px * 4; }, out);
}

Plane planeOf (const SxImageRgbaBytes& image)
{
    Plane p { image.width, image.height, 4, std::vector<float> (image.byteCount()) };
    for (size_t i = 0; i < image.byteCount(); ++i)
        p.values[i] = image.data[i];
    return p;
}

/** The doubled-angle vectors of a stored field (bytes 1 and 2), as floats. */
Plane doubledAngles (const SxImageRgbaBytes& field)
{
    Plane p { field.width, field.height, 2, std::vector<float> ((size_t) field.width * (size_t) field.height * 2) };
    for (size_t i = 0, n = (size_t) field.width * (size_t) field.height; i < n; ++i)
    {
        // Maps 0..255 back to -1..1. Zero has no exact byte: it is stored as 128 and returns as
        // about 0.004.
        p.values[i * 2] = field.data[i * 4 + 1] / 255.0f * 2.0f - 1.0f;
        p.values[i * 2 + 1] = field.data[i * 4 + 2] / 255.0f * 2.0f - 1.0f;
    }
    return p;
}
} // namespace

void CpuOrientation::orientationField (SxImageRgbaBytes& image, bool fullSize, float preBlur, float smoothing)
{
    if (image.isEmpty())
        return;

    if (! fullSize)
    {
        const auto [width, height] = orientationFieldSize (image.width, image.height);
        resize (&image, width, height, resampleBilinear);
    }

    // Read after the resize, since everything from here on, the stored field included, has the
    // reduced size.
    const int width = image.width, height = image.height;
    Plane colour = planeOf (image);
    // A zero, negative, infinite or NaN radius skips the blur.
    if (preBlur > 0.0f && std::isfinite (preBlur))
        CpuBlur::blurRows (colour.values.data(), height, width, 4, CpuBlurPlan::forGaussianDesign (preBlur, 64));

    // Structure tensor from the four direct neighbours (colour bytes 1..3, 0..1).
    Plane tensor { width, height, 3, std::vector<float> ((size_t) width * (size_t) height * 3) };
    RowParallel::forEachBand (height, image.byteCount() * 16, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            // Border rows and columns stand in for their missing neighbours, so a picture one
            // pixel high or wide has no gradient in that direction.
            const float* above = colour.row (std::max (y - 1, 0));
            const float* below = colour.row (std::min (y + 1, height - 1));
            const float* here = colour.row (y);
            float* out = tensor.row (y);
            for (int x = 0; x < width; ++x)
            {
                const float* left = here + (size_t) std::max (x - 1, 0) * 4;
                const float* right = here + (size_t) std::min (x + 1, width - 1) * 4;
                float e = 0.0f, f = 0.0f, g = 0.0f;
                for (int c = 1; c < 4; ++c)
                {
                    // The difference spans two pixels and is not halved; a common factor in the
                    // tensor cancels when it is divided by its trace below.
                    const float gx = (right[c] - left[c]) / 255.0f;
                    const float gy = (below[(size_t) x * 4 + (size_t) c] - above[(size_t) x * 4 + (size_t) c]) / 255.0f;
                    e += gx * gx;
                    f += gx * gy;
                    g += gy * gy;
                }
                out[(size_t) x * 3] = e / 3.0f;
                out[(size_t) x * 3 + 1] = f / 3.0f;
                out[(size_t) x * 3 + 2] = g / 3.0f;
            }
        }
    });

    // Smoothing: spread and number of renders as the shader chain sets them.
    const float amount = std::isnan (smoothing) ? 0.0f : smoothing;
    // An amount of 8 gives one render with spread 1; 40 gives five renders with spread 2. Negative
    // amounts end up as spread 0 through the clamp, and an infinite one as 100 renders of the
    // widest spread.
    float spread = 0.125f * amount;
    int renders = 1;
    if (amount > 12.0f)
    {
        spread = amount / 20.0f;
        renders = (int) std::min (amount / 10.0f + 1.0f, (float) maxTensorRenders);
    }
    // Beyond the picture's size a wider spread reads only border pixels.
    spread = std::clamp (spread, 0.0f, (float) (width + height));
    const auto taps = tensorBlurTaps (spread);
    // Half the tap count is the reach of one render, so this is the reach of all renders together.
    // An amount of 20 gives 3 renders of reach 4, 12 in all, and uses the taps; 40 gives 5 of
    // reach 7, 35 in all, and uses the boxes.
    if (renders * (int) (taps.size() / 2) <= tensorTapsReach)
    {
        CpuBlurPlan plan;
        plan.taps = taps;
        for (int i = 0; i < renders; ++i)
            CpuBlur::blurRows (tensor.values.data(), height, width, 3, plan);
    }
    else
    {
        // Many or wide renders: running boxes of the same spread.
        double variance = 0.0;
        const int reach = (int) taps.size() / 2;
        // Variances add when blurs follow each other, so one render's variance times the number of
        // renders describes the whole chain. For spread 2 a render has variance 6, and five
        // renders have 30.
        for (int i = 0; i < (int) taps.size(); ++i)
            variance += taps[(size_t) i] * (double) (i - reach) * (double) (i - reach);
        CpuBlur::blurRows (tensor.values.data(), height, width, 3, CpuBlurPlan::boxesWithVariance (variance * renders));
    }

    // The doubled tangent angle and the coherence, stored as the shader does.
    RowParallel::forEachBand (height, image.byteCount() * 4, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            const float* t = tensor.row (y);
            uint8_t* out = image.getLine (y);
            for (int x = 0; x < width; ++x, t += 3, out += 4)
            {
                const float trace = t[0] + t[2];
                float dx = 1.0f, dy = 0.0f, coherence = 0.0f;
                // A flat area has trace 0 and must not be divided by; it keeps the default
                // direction along the row with coherence 0.
                if (trace > 0.0f)
                {
                    // This is the doubled angle of the edge, not of the gradient, hence g - e and
                    // the minus sign. A vertical edge has only e, so u = -1 and v = 0: a doubled
                    // angle of 180 degrees, a tangent of 90, stored as bytes 0 and 128 with
                    // coherence 255.
                    const float u = (t[2] - t[0]) / trace, v = -2.0f * t[1] / trace;
                    const float length = std::sqrt (u * u + v * v);
                    coherence = std::min (length, 1.0f);
                    // Below this the direction would be mostly rounding noise, so the default
                    // stays while the small coherence is still stored.
                    if (coherence > 1.0e-4f)
                    {
                        dx = u / length;
                        dy = v / length;
                    }
                }
                out[0] = 255;
                out[1] = (uint8_t) std::clamp ((0.5f + 0.5f * dx) * 255.0f + 0.5f, 0.0f, 255.0f);
                out[2] = (uint8_t) std::clamp ((0.5f + 0.5f * dy) * 255.0f + 0.5f, 0.0f, 255.0f);
                out[3] = (uint8_t) std::clamp (coherence * 255.0f + 0.5f, 0.0f, 255.0f);
            }
        }
    });
}

void CpuOrientation::smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* field, float flowLength,
                                       float scale, SxImageRgbaBytes& result)
{
    if (source.isEmpty())
        return;
    // result must be a different picture from source: rows are written while other pixels still
    // sample their surroundings from source.
    if (result.width != source.width || result.height != source.height || result.data == nullptr)
        resize (&result, source.width, source.height, resampleNone);

    const int width = source.width, height = source.height;
    const bool haveField = field != nullptr && ! field->isEmpty();
    // Without a field a single vector (1, 0) stands for the whole picture, because sampling clamps
    // to that one pixel; the smoothing then runs along the rows.
    const Plane angles = haveField ? doubledAngles (*field) : Plane { 1, 1, 2, { 1.0f, 0.0f } };

    // As the shader's text has them: whole steps, and the step length with
    // two decimals. The step count is bounded like every user length.
    const float length = std::isfinite (flowLength) ? flowLength : 0.0f;
    // Lengths below 1 still take one step each way, and 4.7 takes 4.
    const int steps = (int) std::clamp (std::max (length, 1.0f), 1.0f, 1000.0f);
    // A scale of 0.333 becomes 0.33. At 0, or when scale is not finite, the walk stays on its
    // pixel and the picture is unchanged.
    const float step = std::isfinite (scale) ? std::round (std::clamp (scale, 0.0f, 10000.0f) * 100.0f) / 100.0f : 0.0f;
    const float toFieldX = (float) angles.width / (float) width;
    const float toFieldY = (float) angles.height / (float) height;

    // The direction half a step ahead; the stored angle is doubled, so the
    // direction is turned to agree with the previous one.
    auto flowDirection = [&] (float px, float py, float& dx, float& dy)
    {
        float d[2];
        // Pixel centres lie at half coordinates, hence the shift by 0.5 before and after scaling:
        // with a field of half the width, x = 10 reads the field at 4.75.
        sample (angles, (px + 0.5f) * toFieldX - 0.5f, (py + 0.5f) * toFieldY - 0.5f, d);
        const float squared = d[0] * d[0] + d[1] * d[1];
        // Where neighbouring directions cancel out, the caller's direction is left as it was, so a
        // walk carries straight on.
        if (squared < 1.0e-6f)
            return;
        const float c = d[0] / std::sqrt (squared);
        // Half-angle formulas: a doubled angle of 120 degrees has c = -0.5 and gives (0.5, 0.87),
        // which is 60 degrees. The roots lose the sign, which d[1] restores.
        float nx = std::sqrt (std::max (0.0f, (1.0f + c) * 0.5f));
        float ny = std::sqrt (std::max (0.0f, (1.0f - c) * 0.5f));
        if (d[1] < 0.0f)
            ny = -ny;
        // Halving leaves two opposite answers; taking the one nearer the previous direction stops
        // the walk from turning back on itself.
        if (nx * dx + ny * dy < 0.0f)
        {
            nx = -nx;
            ny = -ny;
        }
        dx = nx;
        dy = ny;
    };

    std::vector<float> weights ((size_t) steps + 1);
    for (int i = 1; i <= steps; ++i)
    {
        // Dividing by steps + 1 keeps the last weight above 0: three steps weigh 0.9375, 0.75 and
        // 0.4375. Entry 0 is unused, as the pixel itself counts 1.
        const float t = (float) i / (float) (steps + 1);
        weights[(size_t) i] = 1.0f - t * t;
    }

    RowParallel::forEachBand (height, source.byteCount() * (size_t) (4 * steps + 2), [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            uint8_t* out = result.getLine (y);
            for (int x = 0; x < width; ++x)
            {
                float sum[4], value[4];
                const uint8_t* here = source.getLine (y) + (size_t) x * 4;
                for (int c = 0; c < 4; ++c)
                    sum[c] = here[c];
                float weightSum = 1.0f;

                float startX = 1.0f, startY = 0.0f;
                flowDirection ((float) x, (float) y, startX, startY);

                // The second side starts in the opposite direction. The centre was added before
                // the loop, so it counts once.
                for (int side = 0; side < 2; ++side)
                {
                    float px = (float) x, py = (float) y;
                    float dx = side == 0 ? startX : -startX, dy = side == 0 ? startY : -startY;
                    for (int i = 1; i <= steps; ++i)
                    {
                        // Midpoint step: the field is read half a step ahead along the old
                        // direction, and the full step then follows the direction found there,
                        // which holds curves better than the direction at the start would.
                        flowDirection (px + dx * 0.5f * step, py + dy * 0.5f * step, dx, dy);
                        px += dx * step;
                        py += dy * step;
                        sampleBytes (source, px, py, value);
                        const float w = weights[(size_t) i];
                        for (int c = 0; c < 4; ++c)
                            sum[c] += value[c] * w;
                        // Samples past the border repeat it and still count, so dividing by this
                        // sum keeps an even area at its level.
                        weightSum += w;
                    }
                }

                for (int c = 0; c < 4; ++c)
                    out[(size_t) x * 4 + (size_t) c] = (uint8_t) std::clamp (sum[c] / weightSum + 0.5f, 0.0f, 255.0f);
            }
        }
    });
}
