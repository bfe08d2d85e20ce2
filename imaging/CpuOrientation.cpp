#include "imaging/CpuOrientation.h"

#include "imaging/CpuKernel.h"
#include "imaging/GpuTiling.h"
#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledImageOperations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
/** Far beyond any smoothing the controls offer (as the shader chain). */
constexpr int maxTensorRenders = 100;

// The field as the shader chain stores it between its renders: every step
// reads 8-bit textures (linearly filtered as the software rasteriser
// filters them) and writes 8-bit results, and the tensors travel in the
// encoding of GPUImageTensorEncoding.glsl. Following that storage, not only
// the mathematics, is what gives the shaders' directions.

constexpr float tensorTraceRange = 2.0f;

inline uint8_t storedByte (float v)
{
    return (uint8_t) std::floor (std::clamp (v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline void encodeTensor (float e, float f, float g, uint8_t* out)
{
    const float trace = e + g;
    if (trace <= 0.0f)
    {
        out[0] = out[1] = storedByte (0.5f);
        out[2] = out[3] = 0;
        return;
    }
    const float root = std::clamp (std::sqrt (trace / tensorTraceRange), 0.0f, 1.0f) * 255.0f;
    const float high = std::min (std::floor (root), 255.0f);
    out[0] = storedByte (std::clamp (e / trace, 0.0f, 1.0f));
    out[1] = storedByte (std::clamp (0.5f + f / trace, 0.0f, 1.0f));
    out[2] = storedByte (high / 255.0f);
    out[3] = storedByte (std::clamp (root - high, 0.0f, 1.0f));
}

struct Tensor
{
    float e = 0.0f, f = 0.0f, g = 0.0f;
};

inline Tensor decodeTensor (const int* encoded)
{
    const float root = (float) encoded[2] / 255.0f + ((float) encoded[3] / 255.0f) / 255.0f;
    const float trace = root * root * tensorTraceRange;
    const float e = (float) encoded[0] / 255.0f * trace;
    return { e, ((float) encoded[1] / 255.0f - 0.5f) * trace, trace - e };
}

inline int lerp8 (int v0, int v1, int fraction)
{
    return v0 + (((v1 - v0) * fraction + 128) >> 8);
}

/** A linear sample of an 8-bit picture at pixel coordinates (centres at
    whole numbers), as the software rasteriser takes it: the position in
    1/256 pixel, each interpolation (along the row, then between rows)
    rounded to a whole level, the border repeated. Bytes first .. last of
    the pixel are sampled. */
template <int first, int last>
inline void sampleFiltered (const SxImageRgbaBytes& image, float x, float y, int* out)
{
    const float limitX = (float) image.width + 1.0f, limitY = (float) image.height + 1.0f;
    const float sx = std::isfinite (x) ? std::clamp (x, -limitX, limitX) : 0.0f;
    const float sy = std::isfinite (y) ? std::clamp (y, -limitY, limitY) : 0.0f;
    const int fx = (int) std::floor (sx * 256.0f + 0.5f);
    const int fy = (int) std::floor (sy * 256.0f + 0.5f);
    const int x0 = fx >> 8, y0 = fy >> 8;
    const int fractionX = fx & 255, fractionY = fy & 255;
    const size_t xa = (size_t) std::clamp (x0, 0, image.width - 1) * 4;
    const size_t xb = (size_t) std::clamp (x0 + 1, 0, image.width - 1) * 4;
    const uint8_t* upper = image.getLine (std::clamp (y0, 0, image.height - 1));
    const uint8_t* lower = image.getLine (std::clamp (y0 + 1, 0, image.height - 1));
    for (int c = first; c <= last; ++c)
    {
        const int top = lerp8 (upper[xa + (size_t) c], upper[xb + (size_t) c], fractionX);
        const int bottom = lerp8 (lower[xa + (size_t) c], lower[xb + (size_t) c], fractionX);
        out[c] = lerp8 (top, bottom, fractionY);
    }
}

/** One separable pass of the tensor smoothing over the encoded tensors
    (four bytes a pixel), down the columns or along the rows. */
void blurEncodedTensors (std::vector<uint8_t>& encoded, int width, int height, float spread, bool downColumns)
{
    static constexpr float binomial[7] = { 1, 6, 15, 20, 15, 6, 1 };
    int base[7], fraction[7];
    for (int k = 0; k < 7; ++k)
    {
        const auto fixed = (long long) std::floor ((double) ((float) (k - 3) * spread) * 256.0 + 0.5);
        base[k] = (int) (fixed >> 8);
        fraction[k] = (int) (fixed & 255);
    }

    const std::vector<uint8_t> input (encoded);
    RowParallel::forEachBand (height, input.size() * 8, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < width; ++x)
            {
                Tensor t[7];
                for (int k = 0; k < 7; ++k)
                {
                    const int ax = downColumns ? x : std::clamp (x + base[k], 0, width - 1);
                    const int ay = downColumns ? std::clamp (y + base[k], 0, height - 1) : y;
                    const int bx = downColumns ? x : std::clamp (x + base[k] + 1, 0, width - 1);
                    const int by = downColumns ? std::clamp (y + base[k] + 1, 0, height - 1) : y;
                    const uint8_t* a = input.data() + ((size_t) ay * (size_t) width + (size_t) ax) * 4;
                    const uint8_t* b = input.data() + ((size_t) by * (size_t) width + (size_t) bx) * 4;
                    int sample[4];
                    for (int c = 0; c < 4; ++c)
                        sample[c] = lerp8 (a[c], b[c], fraction[k]);
                    t[k] = decodeTensor (sample);
                }
                auto weighted = [&] (float Tensor::*part)
                {
                    float sum = t[3].*part * binomial[3];
                    sum += (t[2].*part + t[4].*part) * binomial[2];
                    sum += (t[1].*part + t[5].*part) * binomial[1];
                    sum += t[0].*part + t[6].*part;
                    return sum / 64.0f;
                };
                encodeTensor (weighted (&Tensor::e), weighted (&Tensor::f), weighted (&Tensor::g),
                              encoded.data() + ((size_t) y * (size_t) width + (size_t) x) * 4);
            }
    });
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

    const int width = image.width, height = image.height;
    if (preBlur > 0.0f && std::isfinite (preBlur))
        CpuKernel::gaussianDesignBlur ({ image.data, width, height, 4 }, preBlur);

    // Structure tensor from the four direct neighbours (colour bytes 1..3).
    std::vector<uint8_t> encoded ((size_t) width * (size_t) height * 4);
    RowParallel::forEachBand (height, image.byteCount() * 4, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* above = image.getLine (std::max (y - 1, 0));
            const uint8_t* below = image.getLine (std::min (y + 1, height - 1));
            const uint8_t* here = image.getLine (y);
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* left = here + (size_t) std::max (x - 1, 0) * 4;
                const uint8_t* right = here + (size_t) std::min (x + 1, width - 1) * 4;
                float gx[3], gy[3];
                for (int c = 0; c < 3; ++c)
                {
                    gx[c] = (float) right[c + 1] / 255.0f - (float) left[c + 1] / 255.0f;
                    gy[c] = (float) below[(size_t) x * 4 + (size_t) c + 1] / 255.0f - (float) above[(size_t) x * 4 + (size_t) c + 1] / 255.0f;
                }
                const float e = gx[0] * gx[0] + gx[1] * gx[1] + gx[2] * gx[2];
                const float f = gx[0] * gy[0] + gx[1] * gy[1] + gx[2] * gy[2];
                const float g = gy[0] * gy[0] + gy[1] * gy[1] + gy[2] * gy[2];
                encodeTensor (e / 3.0f, f / 3.0f, g / 3.0f, encoded.data() + ((size_t) y * (size_t) width + (size_t) x) * 4);
            }
        }
    });

    // Smoothing: spread and number of renders as the shader chain sets them.
    const float amount = std::isnan (smoothing) ? 0.0f : smoothing;
    float spread = 0.125f * amount;
    int renders = 1;
    if (amount > 12.0f)
    {
        spread = amount / 20.0f;
        renders = (int) std::min (amount / 10.0f + 1.0f, (float) maxTensorRenders);
    }
    // Beyond the picture's size a wider spread reads only border pixels.
    spread = std::clamp (spread, 0.0f, (float) (width + height));
    for (int i = 0; i < std::max (1, renders); ++i)
    {
        blurEncodedTensors (encoded, width, height, spread, true);
        blurEncodedTensors (encoded, width, height, spread, false);
    }

    // The doubled tangent angle and the coherence, stored as the shader does.
    RowParallel::forEachBand (height, image.byteCount() * 4, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* t = encoded.data() + (size_t) y * (size_t) width * 4;
            uint8_t* out = image.getLine (y);
            for (int x = 0; x < width; ++x, t += 4, out += 4)
            {
                const float shapeE = (float) t[0] / 255.0f;
                const float shapeF = (float) t[1] / 255.0f - 0.5f;
                const float trace = (float) t[2] / 255.0f + ((float) t[3] / 255.0f) / 255.0f;
                const float u = 1.0f - 2.0f * shapeE, v = -2.0f * shapeF;
                const float length = std::sqrt (u * u + v * v);
                const float coherence = trace > 0.0f ? std::clamp (length, 0.0f, 1.0f) : 0.0f;
                const float dx = coherence > 1.0e-4f ? u / length : 1.0f;
                const float dy = coherence > 1.0e-4f ? v / length : 0.0f;
                out[0] = 255;
                out[1] = storedByte (0.5f + 0.5f * dx);
                out[2] = storedByte (0.5f + 0.5f * dy);
                out[3] = storedByte (coherence);
            }
        }
    });
}

void CpuOrientation::smoothAlongField (const SxImageRgbaBytes& source, const SxImageRgbaBytes* field, float flowLength,
                                       float scale, SxImageRgbaBytes& result)
{
    if (source.isEmpty())
        return;
    if (result.width != source.width || result.height != source.height || result.data == nullptr)
        resize (&result, source.width, source.height, resampleNone);

    const int width = source.width, height = source.height;
    const bool haveField = field != nullptr && ! field->isEmpty() && field->data != nullptr;
    // The shader reads the field stretched to the picture's size once on the
    // way in (as the tiles take it), then between those pixels.
    std::unique_ptr<SxImageRgbaBytes> stretchedField;
    if (haveField && (field->width != width || field->height != height))
    {
        stretchedField = companionTile (*field, width, height, { 0, 0, width - 1, height - 1 });
        field = stretchedField.get();
    }

    // As the shader's text has them: whole steps, and the step length with
    // two decimals. The step count is bounded like every user length.
    const float length = std::isfinite (flowLength) ? flowLength : 0.0f;
    const int steps = (int) std::clamp (std::max (length, 1.0f), 1.0f, 1000.0f);
    const float step = std::isfinite (scale) ? std::round (std::clamp (scale, 0.0f, 10000.0f) * 100.0f) / 100.0f : 0.0f;
    const float toFieldX = haveField ? (float) field->width / (float) width : 1.0f;
    const float toFieldY = haveField ? (float) field->height / (float) height : 1.0f;

    // The direction half a step ahead, read from the field as the shader
    // reads its texture; the stored angle is doubled, so the direction is
    // turned to agree with the previous one. Without a field the smoothing
    // stays horizontal.
    auto flowDirection = [&] (float px, float py, float& dx, float& dy)
    {
        if (! haveField)
            return;
        int encoded[4];
        sampleFiltered<1, 2> (*field, (px + 0.5f) * toFieldX - 0.5f, (py + 0.5f) * toFieldY - 0.5f, encoded);
        const float d0 = (float) encoded[1] / 255.0f * 2.0f - 1.0f;
        const float d1 = (float) encoded[2] / 255.0f * 2.0f - 1.0f;
        const float squared = d0 * d0 + d1 * d1;
        if (squared < 1.0e-6f)
            return;
        // Half the doubled angle, from its cosine.
        const float c = d0 / std::sqrt (squared);
        float nx = std::sqrt (std::max (0.0f, (1.0f + c) * 0.5f));
        float ny = std::sqrt (std::max (0.0f, (1.0f - c) * 0.5f));
        if (d1 < 0.0f)
            ny = -ny;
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

                for (int side = 0; side < 2; ++side)
                {
                    float px = (float) x, py = (float) y;
                    float dx = side == 0 ? startX : -startX, dy = side == 0 ? startY : -startY;
                    for (int i = 1; i <= steps; ++i)
                    {
                        flowDirection (px + dx * 0.5f * step, py + dy * 0.5f * step, dx, dy);
                        px += dx * step;
                        py += dy * step;
                        int filtered[4];
                        sampleFiltered<0, 3> (source, px, py, filtered);
                        for (int c = 0; c < 4; ++c)
                            value[c] = (float) filtered[c];
                        const float w = weights[(size_t) i];
                        for (int c = 0; c < 4; ++c)
                            sum[c] += value[c] * w;
                        weightSum += w;
                    }
                }

                for (int c = 0; c < 4; ++c)
                    out[(size_t) x * 4 + (size_t) c] = (uint8_t) std::clamp (sum[c] / weightSum + 0.5f, 0.0f, 255.0f);
            }
        }
    });
}
