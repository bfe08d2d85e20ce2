#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class SxImageRgbaBytes;

/** A one-dimensional blur the CPU engine applies along rows and then along
    columns (both the same). Either a short kernel of exact weights, applied
    tap by tap, or a cascade of running-sum boxes whose cost does not grow
    with the radius. Edges repeat the border pixel, as the shaders' textures
    clamp to their edge. */
struct CpuBlurPlan
{
    /** A box of 2 * halfWidth + 1 unit weights plus endSpan weights of
        endWeight at each end, normalised: a box whose width varies
        continuously (endSpan 1), or the shaders' generated box, whose last
        sample pair covers two texels (endSpan 2). */
    struct Box
    {
        int halfWidth = 0;
        float endWeight = 0.0f;
        int endSpan = 1;
    };

    /** Exact weights for offsets -reach .. reach (empty when boxes are used). */
    std::vector<float> taps;
    std::vector<Box> boxes;

    /** How many pixels to each side a blurred pixel reads. */
    int reach() const;
    bool isIdentity() const { return taps.size() <= 1 && boxes.empty(); }

    /** The blur of GPUImageGaussianBlur set up with (2, false, radius): the
        same one-dimensional weights as its box-filter design when they reach
        at most exactTapsReach pixels, otherwise its renders as running boxes
        (exact for its generated and unit-spread boxes, of the same spread
        for its widely spaced samples). */
    static CpuBlurPlan forGaussianDesign (float radius, int exactTapsReach);
    /** The exact one-dimensional weights of that design, all of its renders
        combined (tests and forGaussianDesign). */
    static std::vector<double> gaussianDesignWeights (float radius);
    /** The renders of that design: each filter's linear samples (offset in
        pixels, weight; the weights sum to 1) and how often it is rendered. */
    static std::vector<std::pair<std::vector<std::pair<double, double>>, int>> gaussianDesignSamples (float radius);
    /** A box of width varying continuously with the variance. */
    static Box boxWithVariance (double variance);
    /** Three boxes together giving the variance. */
    static CpuBlurPlan boxesWithVariance (double variance);
};

/** Interleaved float pixels (channels per pixel), rows top to bottom. */
struct CpuFloatRows
{
    int width = 0;
    int channels = 4;
    std::vector<float> values;
};

namespace CpuBlur
{
/** Blurs rows [first, end) of a float image of rowCount rows (row i of the
    buffer being image row rowOffset + i) in place, vertically then
    horizontally. Rows before 0 and after imageHeight - 1 repeat the border;
    within the buffer the caller has loaded enough apron rows. */
void blurRows (float* rows, int rowCount, int width, int channels, const CpuBlurPlan& plan);

/** Runs consume (firstRow, endRow, sharp, blurred) over bands of the image,
    on every core: sharp holds the band's rows as floats (channels bytes of
    each pixel from byte channelOffset on), blurred the same rows blurred
    with plan. Bands are independent, so the result does not depend on how
    the rows were split. consume must not write into image. */
void forEachBlurredBand (const SxImageRgbaBytes& image, const CpuBlurPlan& plan, int channelOffset, int channels,
                         const std::function<void (int firstRow, int endRow, const float* sharp, const float* blurred)>& consume);

/** The same over any image: loadRow (y, out) writes row y's width *
    channels floats. */
void forEachBlurredBand (int width, int height, int channels, const std::function<void (int y, float* out)>& loadRow,
                         const CpuBlurPlan& plan,
                         const std::function<void (int firstRow, int endRow, const float* sharp, const float* blurred)>& consume);

/** Unsharp mask with per-byte amounts, from source into result (same size,
    may be the same image): byte = clamp(s + (s - blurred) * amount) rounded;
    bytes whose amount is 0 are copied. result must not be source. */
void unsharpBytes (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, const CpuBlurPlan& plan,
                   const std::array<float, 4>& amounts);
} // namespace CpuBlur
