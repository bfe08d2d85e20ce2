// Upload, one pass-through render and read-back of one 2000 x 2000 tile: the
// fixed cost of every tile of the tiled GPU operations.

#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace
{
constexpr int tileSize = 2000;

void BM_UploadPassReadBackTile (benchmark::State& state)
{
    // Held until the function returns, so the context is acquired, used and released under one
    // lock.
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());

    // releaseContext() pairs only with a successful acquire, so this early return skips it.
    if (! GPUImageOpenGLESContext::acquireContext())
    {
        state.SkipWithError ("no OpenGL context");
        return;
    }

    std::vector<uint8_t> pixels ((size_t) tileSize * tileSize * 4);

    // Keeps bits 24 to 31 of the product as a repeatable byte pattern: i = 1 gives 0x9E3779B1,
    // hence 0x9E or 158; i = 2 gives 0x13C6EF362, whose 0x13C is cut to 0x3C or 60.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint8_t) (i * 2654435761u >> 24);

    std::vector<uint8_t> result (pixels.size());

    for (auto _ : state)
    {
        // A fresh chain per tile, as the tiled operations build them.
        GPUImageRawDataInput input;
        auto* filter = new GPUImageFilter();
        filter->setUsesProgramCache (true);
        filter->initFragmentShader (GPUImageFilter::defaultFragmentShader());
        input.connectTarget (filter);
        input.uploadBytes (pixels.data(), tileSize, tileSize);
        input.pushFrame();

        const GPUImagePixels read = filter->readPixels();
        // Must come before releasePixels(), which ends the use of the read buffer; the copy is
        // part of the timed figure.
        std::memcpy (result.data(), read.data, result.size());
        filter->releasePixels();
        input.disconnectTarget (filter);
        benchmark::DoNotOptimize (result.data());
    }

    // Counts each tile once, 16,000,000 bytes, although it travels both up and back.
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) pixels.size());
    state.SetLabel (GPUImageOpenGLESContext::rendererDescription().toStdString());
    GPUImageOpenGLESContext::releaseContext();
}
BENCHMARK (BM_UploadPassReadBackTile)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
