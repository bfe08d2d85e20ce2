// Pixel operations on a 6000 x 4000 photo-sized buffer, with a plain memcpy of
// the same bytes as the yardstick for the memory-bound ones.

#include "imaging/PixelOperations.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace
{
constexpr int photoWidth = 6000;
constexpr int photoHeight = 4000;

/** Benchmarks marked "random" use random alphas and mask values, so that no
    quick exit flatters the figures (the worst case); "photo" uses opaque
    pixels and a brush-like mask: 255 over the left third, a 64-pixel ramp,
    then 0, as the program mostly sees. */
bool photoLike (const benchmark::State& state)
{
    return state.range (0) != 0;
}

std::unique_ptr<SxImageRgbaBytes> randomPhoto (unsigned seed, bool opaque = false)
{
    auto image = std::make_unique<SxImageRgbaBytes> (photoWidth, photoHeight);
    std::mt19937 random (seed);
    auto* words = reinterpret_cast<uint32_t*> (image->data);
    for (size_t i = 0, n = (size_t) photoWidth * photoHeight; i < n; ++i)
        words[i] = (uint32_t) random() | (opaque ? 0xffu : 0u);
    return image;
}

std::unique_ptr<SxImageAlphaByte> randomMask (bool brushLike)
{
    auto mask = std::make_unique<SxImageAlphaByte> (photoWidth, photoHeight);
    std::mt19937 random (7);
    for (int y = 0; y < photoHeight; ++y)
        for (int x = 0; x < photoWidth; ++x)
        {
            const int ramp = std::clamp (255 - (x - photoWidth / 3) * 4, 0, 255);
            mask->getLine (y)[x] = brushLike ? (uint8_t) ramp : (uint8_t) random();
        }
    return mask;
}

void labelCase (benchmark::State& state)
{
    state.SetLabel (photoLike (state) ? "photo" : "random");
}

/** Writes every page once so that first-touch page faults of the freshly
    allocated (zero-mapped) block are not timed. */
void touch (SxImageRgbaBytes& image)
{
    std::memset (image.data, 1, image.byteCount());
}

void setBytes (benchmark::State& state, size_t bytesPerIteration)
{
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytesPerIteration);
}

const size_t photoBytes = (size_t) photoWidth * photoHeight * 4;
} // namespace

static void BM_memcpy (benchmark::State& state)
{
    auto src = randomPhoto (1);
    SxImageRgbaBytes dst (photoWidth, photoHeight);
    touch (dst);
    for (auto _ : state)
    {
        std::memcpy (dst.data, src->data, photoBytes);
        benchmark::ClobberMemory();
    }
    setBytes (state, photoBytes);
}
BENCHMARK (BM_memcpy)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_copyRect (benchmark::State& state)
{
    auto src = randomPhoto (1);
    SxImageRgbaBytes dst (photoWidth, photoHeight);
    touch (dst);
    for (auto _ : state)
        copyRect (&dst, src.get(), InclusiveRect::wholeImage (photoWidth, photoHeight), 0, 0);
    setBytes (state, photoBytes);
}
BENCHMARK (BM_copyRect)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_invertColours (benchmark::State& state)
{
    auto image = randomPhoto (1);
    for (auto _ : state)
        invertColours (image.get());
    setBytes (state, photoBytes);
}
BENCHMARK (BM_invertColours)->Unit (benchmark::kMillisecond)->UseRealTime();

/** Times op on a destination reset from the same start pixels before every
    run (the reset itself is not timed). */
template <typename Operation>
void timeInPlace (benchmark::State& state, Operation&& op)
{
    auto start = randomPhoto (1, photoLike (state));
    SxImageRgbaBytes dst (photoWidth, photoHeight);
    labelCase (state);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy (dst.data, start->data, photoBytes);
        state.ResumeTiming();
        op (dst);
    }
    setBytes (state, photoBytes);
}

static void BM_compositeOver (benchmark::State& state)
{
    auto layer = randomPhoto (2, photoLike (state));
    timeInPlace (state, [&] (SxImageRgbaBytes& dst) { compositeOver (&dst, layer.get()); });
}
BENCHMARK (BM_compositeOver)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_compositeThroughMask (benchmark::State& state)
{
    auto src = randomPhoto (2, photoLike (state));
    auto mask = randomMask (photoLike (state));
    timeInPlace (state, [&] (SxImageRgbaBytes& dst) { compositeThroughMask (&dst, src.get(), mask.get()); });
}
BENCHMARK (BM_compositeThroughMask)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_flattenOntoColour (benchmark::State& state)
{
    timeInPlace (state, [] (SxImageRgbaBytes& dst) { flattenOntoColour (&dst, 0xffffffffu); });
}
BENCHMARK (BM_flattenOntoColour)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_multiplyAlpha (benchmark::State& state)
{
    auto src = randomPhoto (2, photoLike (state));
    timeInPlace (state, [&] (SxImageRgbaBytes& dst) { multiplyAlpha (&dst, src.get()); });
}
BENCHMARK (BM_multiplyAlpha)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();

/** The preview fit: the photo into 1501 x 1000. */
static void BM_resampleRectPreviewFit (benchmark::State& state)
{
    auto src = randomPhoto (1);
    SxImageRgbaBytes dst (1501, 1000);
    touch (dst);
    const int type = (int) state.range (0);
    for (auto _ : state)
        resampleRect (&dst, src.get(), InclusiveRect::wholeImage (photoWidth, photoHeight),
                      InclusiveRect::wholeImage (1501, 1000), type);
    state.SetLabel (type == resampleBilinear ? "type 1 bilinear" : "type 3 area average");
}
BENCHMARK (BM_resampleRectPreviewFit)->Arg (resampleBilinear)->Arg (resampleAreaAverage)->Unit (benchmark::kMillisecond)->UseRealTime();
