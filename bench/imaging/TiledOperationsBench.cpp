// The six tiled GPU operations with the values the line-art effect passes at
// its default settings, on a preview-sized image (1501 x 1000, one tile) and a
// 4000 x 3000 photo (2 x 2 tiles). Per render the effect runs
// orientationField once, labSharpen once, one StrokePassSession with its
// twelve passes, lightenCombine 11 times, saturateContrastGamma twice and
// unsharp once.

#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/StrokePassSession.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledImageOperations.h"

#include "TiledBenchPhoto.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace
{
using quillet::bench::benchPhoto;
using quillet::bench::EffectValues;
using quillet::bench::runOperation;

/** The field the effect computes once per render, for stroke passes. */
const SxImageRgbaBytes& fieldOf (const SxImageRgbaBytes& image)
{
    static std::unique_ptr<SxImageRgbaBytes> field;
    static int width = 0, height = 0;

    if (field == nullptr || width != image.width || height != image.height)
    {
        field = std::make_unique<SxImageRgbaBytes> (image);
        orientationField (field.get(), false, 1.0f, 7.5f);
        width = image.width;
        height = image.height;
    }

    return *field;
}

void BM_OrientationField (benchmark::State& state)
{
    runOperation (state, [] (SxImageRgbaBytes& image, const EffectValues&) { orientationField (&image, false, 1.0f, 7.5f); });
}

void BM_LabSharpen (benchmark::State& state)
{
    runOperation (state, [] (SxImageRgbaBytes& image, const EffectValues& v)
                  { labSharpen (&image, 7.0f * v.scale, 0.9f, 1.25f, 1.25f); });
}

/** Making the session of a render: the smoothing along the field, once per render. */
void BM_StrokePassSession (benchmark::State& state)
{
    runOperation (state, [&] (SxImageRgbaBytes& image, const EffectValues& v)
    {
        const StrokePassSession session (&image, &fieldOf (image), v.flowLength, v.scale);
        benchmark::DoNotOptimize (session.smoothedSource());
    });
}

/** One of the twelve passes of a render, from the session's smoothing. */
void BM_StrokePass (benchmark::State& state)
{
    std::unique_ptr<StrokePassSession> session;
    SxImageRgbaBytes result;

    runOperation (state, [&] (SxImageRgbaBytes& image, const EffectValues& v)
    {
        if (session == nullptr)
            session = std::make_unique<StrokePassSession> (&image, &fieldOf (image), v.flowLength, v.scale);

        session->pass (&result, v.strokeLength(), 0.5236, v.detailRadius(), v.detailAmount, v.glowRadius(), v.glowAmount);
    });
}

/** range (2): 1 for the effect's merge (opaque, full strength: on the CPU),
    0 for the same at a strength of 0.99, which goes through the shader. */
void BM_LightenCombine (benchmark::State& state)
{
    const float mix = state.range (2) != 0 ? 1.0f : 0.99f;
    std::unique_ptr<SxImageRgbaBytes> other;

    runOperation (state, [&] (SxImageRgbaBytes& image, const EffectValues&)
    {
        if (other == nullptr)
        {
            other = std::make_unique<SxImageRgbaBytes> (image);
            invertColours (other.get());
        }

        lightenCombine (&image, other.get(), mix);
    });
}

void BM_SaturateContrastGamma (benchmark::State& state)
{
    runOperation (state, [] (SxImageRgbaBytes& image, const EffectValues&)
                  { saturateContrastGamma (&image, 1.65f, 0.25f, 0.0f, { 0.0f, 0.2125f, 0.7154f, 0.0721f }); });
}

void BM_Unsharp (benchmark::State& state)
{
    runOperation (state, [] (SxImageRgbaBytes& image, const EffectValues& v) { unsharp (&image, 1.5f * v.scale, 0.25f); });
}

BENCHMARK (BM_OrientationField)->Apply (quillet::bench::photoSizes);
BENCHMARK (BM_LabSharpen)->Apply (quillet::bench::photoSizes);
BENCHMARK (BM_StrokePassSession)->Apply (quillet::bench::photoSizes);
BENCHMARK (BM_StrokePass)->Apply (quillet::bench::photoSizes);
BENCHMARK (BM_LightenCombine)->Apply ([] (benchmark::internal::Benchmark* benchmark)
{
    for (const int merge : { 1, 0 })
        benchmark->Args ({ 1501, 1000, merge })->Args ({ 4000, 3000, merge });

    quillet::bench::timedAsPhotos (benchmark);
});
BENCHMARK (BM_SaturateContrastGamma)->Apply (quillet::bench::photoSizes);
BENCHMARK (BM_Unsharp)->Apply (quillet::bench::photoSizes);
} // namespace
