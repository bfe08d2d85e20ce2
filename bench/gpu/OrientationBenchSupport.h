#pragma once

// One 2000 x 2000 tile through a freshly built filter, as the tiled GPU
// operations run it: upload, render, read back, delete. Shared by the
// benchmarks of the orientation, stroke and colour filters.

#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace quillet::bench
{
constexpr int tileSize = 2000;

/** A photograph-like tile: smooth shading, rings and fine texture. */
inline const std::vector<uint8_t>& benchTile()
{
    static const std::vector<uint8_t> pixels = []
    {
        std::vector<uint8_t> bytes ((size_t) tileSize * tileSize * 4);

        for (int y = 0; y < tileSize; ++y)
            for (int x = 0; x < tileSize; ++x)
            {
                uint8_t* p = &bytes[((size_t) y * tileSize + (size_t) x) * 4];
                const double r = std::hypot (x - 900.0, y - 1100.0);
                const double ring = 0.5 + 0.5 * std::sin (r / 9.0);
                const double noise = (double) ((x * 2654435761u ^ y * 40503u) >> 26) / 64.0;
                p[0] = 255;
                p[1] = (uint8_t) (200.0 * ring + 40.0 * noise);
                p[2] = (uint8_t) (120.0 + 80.0 * std::sin (x / 140.0) + 30.0 * noise);
                p[3] = (uint8_t) (90.0 + 100.0 * ring * (y / (double) tileSize));
            }

        return bytes;
    }();
    return pixels;
}

/** Times make (which builds and sets up the chain's filter) on one tile per iteration. */
inline void runTileBenchmark (benchmark::State& state, const std::function<GPUImageFilter* ()>& make)
{
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());

    if (! GPUImageOpenGLESContext::acquireContext())
    {
        state.SkipWithError ("no OpenGL context");
        return;
    }

    const auto& pixels = benchTile();
    std::vector<uint8_t> result (pixels.size());

    for (auto _ : state)
    {
        GPUImageRawDataInput input;
        GPUImageFilter* filter = make();
        input.connectTarget (filter);
        input.uploadBytes (pixels.data(), tileSize, tileSize);
        input.pushFrame();

        const GPUImagePixels read = filter->readPixels();

        if (read.data != nullptr)
            std::memcpy (result.data(), read.data, result.size());

        filter->releasePixels();
        input.disconnectTarget (filter);
        benchmark::DoNotOptimize (result.data());
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * tileSize * tileSize);
    GPUImageOpenGLESContext::releaseContext();
}
} // namespace quillet::bench
