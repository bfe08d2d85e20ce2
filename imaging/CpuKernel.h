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

/** One whole-pixel tap of a kernel: offset in pixels and rows, weight. */
struct CpuKernelTap
{
    int dx = 0;
    int dy = 0;
    float weight = 0.0f;
};

/** Kernels applied the way a shader render applies its samples: every
    value of the result is the weighted sum of the source around it (pixels
    beyond the border repeating it, as textures clamp to their edge),
    rounded to whole levels, so that a chain of these is stored in 8 bits
    between its steps as a chain of renders is. */
namespace CpuKernel
{
/** result = kernel over source, rounded; same size and channels, and result
    must not share bytes with source. Runs on every core. */
void apply (const CpuPixels& source, const CpuPixels& result, const std::vector<CpuKernelTap>& kernel);

/** The linear sample at offset (ox, oy) pixels from a pixel's centre, as
    taps of the four pixels it reads, each weighted by weight, added to taps. */
void addLinearSample (std::vector<CpuKernelTap>& taps, double ox, double oy, double weight);

/** Taps at the same offset added together (zero weights dropped). */
std::vector<CpuKernelTap> gathered (const std::vector<CpuKernelTap>& taps);

/** The blur of GPUImageGaussianBlur set up with (2, false, radius), render
    by render (each a pass down the columns, then one along the rows), each
    stored in 8 bits: image is replaced by its blur. */
void gaussianDesignBlur (const CpuPixels& image, float radius);
} // namespace CpuKernel
