#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** 8-bit pixels of channels interleaved values, rows of width pixels one
    after another (an SxImageRgbaBytes' bytes, or a plane of one channel). */
struct CpuPixels
{
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int channels = 4;

    size_t rowValues() const { return (size_t) width * (size_t) channels; }
    size_t valueCount() const { return rowValues() * (size_t) height; }
    uint8_t* row (int y) const { return data + (size_t) y * rowValues(); }
};

/** One linear sample of a kernel: offset from the pixel's centre in pixels
    and rows, weight. */
struct CpuLinearSample
{
    double ox = 0.0;
    double oy = 0.0;
    float weight = 0.0f;
};

/** Kernels applied the way a shader render applies its samples: every
    value of the result is the weighted sum of linear samples around it,
    rounded to whole levels, so that a chain of these is stored in 8 bits
    between its steps as a chain of renders is. A linear sample is filtered
    as the software rasteriser filters 8-bit textures: the fraction in 8
    bits, each interpolation (along the row first, then between rows)
    rounded to a whole level. Pixels beyond the border repeat it, as
    textures clamp to their edge. */
namespace CpuKernel
{
/** result = kernel over source, rounded; same size and channels, and result
    must not share bytes with source. Runs on every core. */
void apply (const CpuPixels& source, const CpuPixels& result, const std::vector<CpuLinearSample>& kernel);

/** The blur of GPUImageGaussianBlur set up with (2, false, radius), render
    by render (each a pass down the columns, then one along the rows), each
    stored in 8 bits: image is replaced by its blur. */
void gaussianDesignBlur (const CpuPixels& image, float radius);
} // namespace CpuKernel
