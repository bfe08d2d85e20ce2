/*
 * Times storing a synthetic 4000 x 3000 picture and getting it back, through property-set text and
 * through a raw file. The write and read benchmarks share the key ORIG_IMAGE but no state: each
 * builds its own picture before its timed loop.
 */
#include "bench/presets/PhotoLikeImage.h"
#include "imaging/SxImageRgbaBytes.h"
#include "presets/SxPropertySet.h"

#include <benchmark/benchmark.h>

static void BM_CompressedFormWrite4000x3000 (benchmark::State& state)
{
    const auto image = makePhotoLikeImage (4000, 3000);
    size_t textLength = 0;
    for (auto _ : state)
    {
        // A new set for each pass, so no pass writes over the entries of the one before.
        SxPropertySet set;
        benchmark::DoNotOptimize (image->writeToProperties (set, "ORIG_IMAGE", false));
        textLength = (size_t) set.getValue ("ORIG_IMAGE_data").getNumBytesAsUTF8();
    }
    state.counters["text_MB"] = (double) textLength / 1.0e6;
    // Throughput counts the picture's bytes, not the length of the stored text.
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) image->byteCount());
}
BENCHMARK (BM_CompressedFormWrite4000x3000)->Unit (benchmark::kMillisecond)->Iterations (2);

static void BM_CompressedFormRead4000x3000 (benchmark::State& state)
{
    const auto image = makePhotoLikeImage (4000, 3000);
    SxPropertySet set;
    // Written once outside the loop, so that only reading is timed.
    image->writeToProperties (set, "ORIG_IMAGE", false);
    for (auto _ : state)
    {
        std::unique_ptr<SxImageRgbaBytes> back (SxImageRgbaBytes::createFromProperties (set, "ORIG_IMAGE", false));
        benchmark::DoNotOptimize (back.get());
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) image->byteCount());
}
BENCHMARK (BM_CompressedFormRead4000x3000)->Unit (benchmark::kMillisecond);

static void BM_RawFileSaveLoad4000x3000 (benchmark::State& state)
{
    const auto image = makePhotoLikeImage (4000, 3000);
    for (auto _ : state)
    {
        // Saving and loading are timed together; the relative path needs a writable working
        // directory.
        image->saveRawFile ("bench.tmp");
        SxImageRgbaBytes back;
        back.loadRawFile ("bench.tmp", true);
        benchmark::DoNotOptimize (back.data);
    }
}
BENCHMARK (BM_RawFileSaveLoad4000x3000)->Unit (benchmark::kMillisecond);
