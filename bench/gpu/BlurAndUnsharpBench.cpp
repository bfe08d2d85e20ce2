// The blurs and unsharp masks of the tiled operations on one 2000 x 2000
// tile: a fresh chain per tile (upload, filters, read-back), as they run.
// "samples/px" counts the texture reads one pixel costs over all passes.

#include "gpu/GPUImageGaussianBlur.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPUImageUnsharpMaskChannelFilter.h"
#include "gpu/GPUImageUnsharpMaskFilter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace
{
constexpr int tileSize = 2000;

/** Texture reads per pixel of the blur the group builds for this radius
    (two passes per render). */
int blurSamplesPerPixel (float radius)
{
    // The count is computed from the radius, not measured, so these ranges have to follow the
    // blur's own choice of passes.
    const float boxSize = radius * 0.5f;
    constexpr int passCount = 2;

    // Radius 2 gives a box size of 1 and 3 * 2 * 2 = 12 reads.
    if (boxSize <= 1.5f)
        return 3 * 2 * passCount;

    // Radius 15 gives 7.5, half of it rounds up to 4, and (1 + 8) * 2 * 2 = 36 reads. The count
    // grows with the radius in this range only.
    if (boxSize <= 12.0f)
        return (1 + 2 * (int) std::ceil (boxSize * 0.5f)) * 2 * passCount;

    // Radii 45 and 120 both end here with 72 reads, since twice their box size is 45 and 120.
    if (2.0f * boxSize <= 175.0f)
        return 9 * 2 * passCount * 2;

    // Radius 400 doubles its box size to 400, beyond the limit of 175, and costs 72 + 78 = 150
    // reads.
    return 9 * 2 * 4 + 13 * 2 * 3;
}

std::vector<uint8_t> tilePixels()
{
    std::vector<uint8_t> pixels ((size_t) tileSize * tileSize * 4);

    // Multiplying the index and keeping bits 24 to 31 gives varied bytes that are the same on
    // every run, so timings compare like with like.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint8_t) (i * 2654435761u >> 24);

    return pixels;
}

/** Runs one chain per iteration: upload, the element made by makeElement, read-back. */
void runTiles (benchmark::State& state, const std::function<GPUImageOutput*()>& makeElement, int samplesPerPixel)
{
    // Taken before the context is acquired and held until the function returns, so it also covers
    // the release at the end.
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());

    if (! GPUImageOpenGLESContext::acquireContext())
    {
        state.SkipWithError ("no OpenGL context");
        return;
    }

    // Both buffers are made before the timed loop, which leaves their allocation out of the
    // result.
    const auto pixels = tilePixels();
    std::vector<uint8_t> result (pixels.size());

    for (auto _ : state)
    {
        GPUImageRawDataInput input;
        GPUImageOutput* element = makeElement();
        input.connectTarget (element);
        input.uploadBytes (pixels.data(), tileSize, tileSize);
        input.pushFrame();

        const GPUImagePixels read = element->readPixels();

        // The bytes are copied before releasePixels() is called on the element they came from. The
        // copy is part of the measured time.
        if (read.data != nullptr)
            std::memcpy (result.data(), read.data, result.size());

        element->releasePixels();
        input.disconnectTarget (element);
        // Keeps the compiler from dropping the copy, whose result is not used otherwise.
        benchmark::DoNotOptimize (result.data());
    }

    state.counters["samples/px"] = samplesPerPixel;
    // Counting pixels as items makes the reported rate pixels per second. The cast comes first so
    // the product is formed in 64 bits.
    state.SetItemsProcessed ((int64_t) state.iterations() * tileSize * tileSize);
    state.SetLabel (GPUImageOpenGLESContext::rendererDescription().toStdString());
    GPUImageOpenGLESContext::releaseContext();
}

void BM_GaussianBlurTile (benchmark::State& state)
{
    const float radius = (float) state.range (0);

    runTiles (state, [radius]
    {
        auto* blur = new GPUImageGaussianBlur();
        blur->setUp (2, false, radius);
        return blur;
    }, blurSamplesPerPixel (radius));
}
// The radii reach every range of blurSamplesPerPixel(). Real time is used because the calling
// thread's CPU time would miss work done on the GPU.
BENCHMARK (BM_GaussianBlurTile)->Arg (2)->Arg (15)->Arg (45)->Arg (120)->Arg (400)
    ->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

// Shared by both masks, so one read count serves them: the box size is 5.5, the blur costs (1 + 2
// * 3) * 4 = 28 reads, and the combining pass brings it to 30.
constexpr float unsharpRadius = 11.0f;
// The combining pass reads two textures.
const int unsharpSamplesPerPixel = blurSamplesPerPixel (unsharpRadius) + 2;

void BM_UnsharpMaskTile (benchmark::State& state)
{
    runTiles (state, []
    {
        auto* mask = new GPUImageUnsharpMaskFilter();
        mask->setName ("unSharpMaskFilter1");
        mask->setUp (unsharpRadius, 1.5f);
        return mask;
    }, unsharpSamplesPerPixel);
}
BENCHMARK (BM_UnsharpMaskTile)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

// Uses the same radius, first strength value and read count as the plain mask, so a difference in
// time points to the filters themselves.
void BM_UnsharpMaskChannelTile (benchmark::State& state)
{
    runTiles (state, []
    {
        auto* mask = new GPUImageUnsharpMaskChannelFilter();
        mask->setName ("unSharpMaskFilter2");
        mask->setUp (unsharpRadius, 1.5f, 0.5f, 0.5f);
        return mask;
    }, unsharpSamplesPerPixel);
}
BENCHMARK (BM_UnsharpMaskChannelTile)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
} // namespace
