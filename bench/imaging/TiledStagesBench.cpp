// Where the time of a stroke pass goes: each filter of its chain alone, run
// tiled over the photo with the pass's apron as directionalStrokePass runs
// it, at the effect's default values. "UploadReadBack" is a pass-through
// filter: the cost of uploading the tiles, one trivial pass and reading them
// back, which every other figure includes.

#include "gpu/GPUImageAnisotropicSmooth.h"
#include "gpu/GPUImageLabToRGBColorConversion.h"
#include "gpu/GPUImageMotionBlur.h"
#include "gpu/GPUImageRGBToLabColorConversion.h"
#include "gpu/GPUImageUnsharpMaskChannelFilter.h"
#include "gpu/GPUImageUnsharpMaskFilter.h"
#include "imaging/GpuFilterChain.h"
#include "imaging/GpuTiling.h"
#include "imaging/PixelOperations.h"

#include "TiledBenchPhoto.h"

#include <functional>

namespace
{
using quillet::bench::EffectValues;

enum Stage
{
    uploadReadBack,
    flowSmoothing,
    streak,
    detailSharpening,
    toLab,
    glowSharpening,
    toRgb
};

GPUImageOutput* stageFilter (Stage stage, const EffectValues& v, const SxImageRgbaBytes* field)
{
    switch (stage)
    {
        case flowSmoothing:
        {
            auto* smooth = new GPUImageAnisotropicSmooth();
            smooth->setUsesProgramCache (true);
            smooth->setVerifiesCachedSource (true);
            smooth->setUp (spanOf (field), v.flowLength, v.scale);
            return smooth;
        }
        case streak:
        {
            auto* blur = new GPUImageMotionBlur();
            blur->setUsesProgramCache (true);
            blur->setVerifiesCachedSource (true);
            blur->setUp (0, v.strokeLength());
            blur->setAngle (0.5236f);
            return blur;
        }
        case detailSharpening:
        {
            auto* sharpen = new GPUImageUnsharpMaskFilter();
            sharpen->setName ("unSharpMaskFilter1");
            sharpen->setUp (v.detailRadius(), v.detailAmount);
            return sharpen;
        }
        case glowSharpening:
        {
            auto* sharpen = new GPUImageUnsharpMaskChannelFilter();
            sharpen->setName ("unSharpMaskFilter2");
            sharpen->setUp (v.glowRadius(), v.glowAmount, 0.0f, 0.0f);
            return sharpen;
        }
        case toLab:
        {
            auto* conversion = new GPUImageRGBToLabColorConversion();
            conversion->prepare();
            return conversion;
        }
        case toRgb:
        {
            auto* conversion = new GPUImageLabToRGBColorConversion();
            conversion->prepare();
            return conversion;
        }
        case uploadReadBack:
        default:
        {
            auto* passThrough = new GPUImageFilter();
            passThrough->setUsesProgramCache (true);
            passThrough->initFragmentShader (GPUImageFilter::defaultFragmentShader());
            return passThrough;
        }
    }
}

/** range (2) is the stage. The field is given at the photo's size, as the
    stroke pass hands it to the smoothing. */
void BM_StrokePassStage (benchmark::State& state)
{
    const auto stage = (Stage) state.range (2);
    std::unique_ptr<SxImageRgbaBytes> field;
    SxImageRgbaBytes result;

    quillet::bench::runOperation (state, [&] (SxImageRgbaBytes& image, const EffectValues& v)
    {
        if (field == nullptr)
        {
            field = std::make_unique<SxImageRgbaBytes> (image.width, image.height);
            fillAll (field.get(), 0xff80ffffu);   // a level direction (cos 2a = 1, sin 2a = 0), coherent
        }

        const double apron = 2.1 * std::max ({ v.strokeLength(), v.detailRadius(), v.glowRadius(), v.flowLength * v.scale });
        runTiledInto (&result, &image, [&] (GpuFilterChain& chain, const GpuTile& tile)
        {
            const SxImageRgbaBytes* tileField = nullptr;

            if (stage == flowSmoothing)
                tileField = chain.keep (companionTile (*field, tile.imageWidth, tile.imageHeight, tile.outer));

            chain.append (stageFilter (stage, v, tileField));
        },
        2000, apron);
    });
}

void stagesAndSizes (benchmark::internal::Benchmark* benchmark)
{
    for (int stage = uploadReadBack; stage <= toRgb; ++stage)
        benchmark->Args ({ 1501, 1000, stage })->Args ({ 4000, 3000, stage });

    quillet::bench::timedAsPhotos (benchmark);
}

BENCHMARK (BM_StrokePassStage)->Apply (stagesAndSizes);
} // namespace
