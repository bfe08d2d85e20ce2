#pragma once

// Shared by the tiled-operation benchmarks: photo-like content, the values
// the line-art effect passes at its default settings, and the timing loop.

#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/SxImageRgbaBytes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace quillet::bench
{
/** Photo-like content: smooth shading, rings, hard edges and grain. */
inline std::unique_ptr<SxImageRgbaBytes> benchPhoto (int width, int height)
{
    auto image = std::make_unique<SxImageRgbaBytes> (width, height);
    const double unit = std::max (width, height) / 1024.0;

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double ring = 0.5 + 0.5 * std::sin (std::hypot (x - width * 0.45, y - height * 0.55) / (9.0 * unit));
            const double grain = (double) ((x * 2654435761u ^ y * 40503u) >> 26) / 64.0;
            const bool block = std::abs (x - width / 3) < width / 8 && std::abs (y - height / 2) < height / 6;
            const auto red = (uint32_t) (200.0 * ring + 40.0 * grain);
            const auto green = (uint32_t) (block ? 30.0 : 120.0 + 80.0 * std::sin (x / (140.0 * unit)) + 30.0 * grain);
            const auto blue = (uint32_t) (90.0 + 100.0 * ring * y / height);
            image->setPixel (255u | red << 8 | green << 16 | blue << 24, x, y);
        }

    return image;
}

/** The effect's values at default settings for an image of this size. */
struct EffectValues
{
    explicit EffectValues (int width, int height) : scale (std::max (width, height) / 1024.0f) {}

    float scale;
    float flowLength = 3.25f;
    float strokeLength() const { return (0.5f * 0.95f + 0.05f) * 25.0f * scale; }
    float detailRadius() const { return 1.5f * scale; }
    float detailAmount = 1.5f;
    float glowRadius() const { return 7.5f * scale; }
    float glowAmount = 0.1875f * 2.0f;
};

/** Runs operation on a fresh copy of a photo of the benchmark's size per
    iteration, after one untimed run that builds the shader programs. */
template <typename Operation>
void runOperation (benchmark::State& state, Operation operation)
{
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());

    if (GPUImageOpenGLESContext::maxTextureSize() <= 0)
    {
        state.SkipWithError ("no OpenGL context");
        return;
    }

    const int width = (int) state.range (0), height = (int) state.range (1);
    const auto photo = benchPhoto (width, height);
    const EffectValues values (width, height);

    {
        SxImageRgbaBytes warmUp (*photo);
        operation (warmUp, values);
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        auto image = std::make_unique<SxImageRgbaBytes> (*photo);
        state.ResumeTiming();

        operation (*image, values);
        benchmark::DoNotOptimize (image->data);
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * width * height);
}

/** Real time is what a render waits; process CPU time counts the work of
    all of Mesa's rasteriser threads, steadier on a shared machine. */
inline void timedAsPhotos (benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations (2);
}

/** A preview-sized image (one tile) and a 4000 x 3000 photo (2 x 2 tiles). */
inline void photoSizes (benchmark::internal::Benchmark* benchmark)
{
    timedAsPhotos (benchmark->Args ({ 1501, 1000 })->Args ({ 4000, 3000 }));
}
} // namespace quillet::bench
