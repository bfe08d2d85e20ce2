// Where a preview render's time goes: times each stage of the line-art
// render on its own, with the engine of this process (QUILLET_ENGINE), on
// the preview source of a photo: the field, the detail sharpening, the
// smoothing along the field, one stroke pass and its parts, the lighten
// merge and the finishing. Prints "stage NAME SECONDS" (median of ROUNDS).
//
// usage: quillet-stage-times PHOTO [ROUNDS [full]]
//   full: the stages of a full-size render instead of a preview

#include "app/RenderDocument.h"
#include "gpu/GPUImageLabToRGBColorConversion.h"
#include "gpu/GPUImageMotionBlur.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRGBToLabColorConversion.h"
#include "imaging/CpuEffectEngine.h"
#include "imaging/CpuStreak.h"
#include "imaging/EffectEngine.h"
#include "imaging/GpuFilterChain.h"
#include "imaging/GpuTiling.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "imaging/TiledFilterSetUp.h"
#include "imaging/TiledImageOperations.h"
#include "layers/QuilletEffect.h"
#include "layers/QuilletRenderValues.h"
#include "platform/ImageDecoder.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using quillet::app::RenderDocument;
using namespace TiledFilterSetUp;

double seconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

// Set once from the command line before the first stage and kept at 1 or more, because timeStage
// indexes into a list of this many times.
int rounds = 3;

// Runs prepare and run in turn, with the clock on run alone, so resetting buffers costs nothing in
// the figure. The median is the upper one for an even count: 4 rounds give index 2, the third
// fastest. What the last round leaves in the buffers stays there for later stages.
void timeStage (const char* name, const std::function<void()>& prepare, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
    {
        prepare();
        const double start = seconds();
        run();
        times.push_back (seconds() - start);
    }
    std::sort (times.begin(), times.end());
    std::printf ("stage %-28s %.3f\n", name, times[times.size() / 2]);
    std::fflush (stdout);
}

/** One filter chain of a stroke pass's stages on the GPU. */
void gpuChain (SxImageRgbaBytes& image, double apron, const GpuChainBuilder& build)
{
    runTiled (&image, build, largestTile, apron);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s PHOTO [ROUNDS]\n", argv[0]);
        return 2;
    }
    // Text that is not a number reads as 0 and is raised to 1.
    rounds = argc > 2 ? std::max (1, std::atoi (argv[2])) : 3;

    quillet::platform::DecodedImage decoded;
    if (const auto read = quillet::platform::ImageDecoder::decode (juce::File (argv[1]), decoded);
        read.failed() || ! decoded.isValid())
    {
        std::fprintf (stderr, "cannot read %s\n", argv[1]);
        return 3;
    }

    const bool fullSize = argc > 3 && juce::String (argv[3]) == "full";
    RenderDocument document (RenderDocument::BufferHandle (new SxImageRgbaBytes (decoded)), ! fullSize);
    // Drops the decoded pixels before the stages start, since the document was given its own
    // buffer.
    decoded = {};
    const SxImageRgbaBytes& source = document.getStackInput();
    // The render values follow the picture's longer side, with 1024 pixels as scale 1: a side of
    // 1536 gives 1.5.
    const float scale = (float) std::max (source.width, source.height) / 1024.0f;
    const QuilletRenderValues values (QuilletEffectParameters(), scale);

    auto& engine = EffectEngine::current();
    const bool onGpu = engine.kind() == EffectEngine::Kind::gpu;
    std::printf ("engine %s, renderer %s, %d x %d\n", engine.name(),
                 GPUImageOpenGLESContext::rendererDescription().toRawUTF8(), source.width, source.height);

    // Held until main returns, so the stages run under one lock. The mutex is recursive, so code
    // further down on this thread can take it again.
    const std::lock_guard<std::recursive_mutex> gpuGuard (GPUImageOpenGLESContext::gpuLock());
    // Two scratch copies that the stages overwrite; source itself stays as it was, so a reset can
    // copy from it.
    SxImageRgbaBytes work (source), other (source);
    auto reset = [&] { work.copyPixelsFrom (source); };

    std::unique_ptr<SxImageRgbaBytes> orientation;
    // The field is computed in place over a copy of the source, so each round needs a new copy.
    // The last round's field is the one the smoothing stage follows.
    timeStage ("orientation", [&] { orientation = std::make_unique<SxImageRgbaBytes> (source); }, [&]
    {
        engine.orientationField (orientation.get(), false, values.orientationPreBlur, values.orientationSmoothing);
    });
    // Each round starts from the source again, otherwise the sharpening would pile up. The last
    // result stays in work as the input of the smoothing.
    timeStage ("detail (Lab sharpen)", reset, [&]
    {
        engine.labSharpen (&work, values.labRadius, values.labLightness, values.labColour, values.labColour);
    });
    SxImageRgbaBytes* smoothed = nullptr;
    // Each call hands back an image that has to be released. Prepare frees the previous round's
    // outside the timing, and the last one is kept for the stroke stages and released at the end
    // of main.
    timeStage ("smoothing along the field", [&] { if (smoothed != nullptr) smoothed->release(); }, [&]
    {
        smoothed = engine.smoothAlongField (work, orientation.get(), values.passTemplate.flowLength, values.passTemplate.scale);
    });

    const auto pass = values.strokePass (3);
    // One pass in the set here, against the full list further down, so the two figures show how
    // the cost grows with the number of passes.
    StrokeSet one { values.passTemplate.flowLength, values.passTemplate.scale, { pass } };
    timeStage ("one stroke pass", [] {}, [&] { engine.drawStrokes (other, *smoothed, one, &work, {}); });
    StrokeSet all { values.passTemplate.flowLength, values.passTemplate.scale, {} };
    // Passes are numbered from 1, so the upper bound is included.
    for (int i = 1; i <= QuilletRenderValues::strokePassCount; ++i)
        all.passes.push_back (values.strokePass (i));
    timeStage ("all passes", [] {}, [&] { engine.drawStrokes (other, *smoothed, all, &work, {}); });
    // With an engine that is not on the GPU the body does nothing, and the line printed is close
    // to zero.
    timeStage ("lighten merge", [] {}, [&]
    {
        if (onGpu)
            lightenCombine (&other, &work, 1.0f);
    });

    if (onGpu)
    {
        // Each part starts from the smoothed picture rather than from the part before it, so the
        // figures are independent of each other.
        auto resetSmoothed = [&] { work.copyPixelsFrom (*smoothed); };
        // The margin given to each tile grows with the stroke, so pixels near a tile's edge have
        // neighbours to draw on: a stroke length of 10 gives 21.
        const double reach = pass.strokeLength * 2.1;
        timeStage ("  streak", resetSmoothed, [&]
        {
            gpuChain (work, reach, [&] (GpuFilterChain& chain, const GpuTile&)
            {
                auto* streak = chain.append (cachedFilter<GPUImageMotionBlur> (true));
                streak->setUp (0, pass.strokeLength);
                streak->setAngle ((float) pass.angle);
                streak->setIterations (1);
            });
        });
        timeStage ("  detail unsharp", resetSmoothed, [&]
        {
            gpuChain (work, 2.1 * pass.detailRadius, [&] (GpuFilterChain& chain, const GpuTile&)
            {
                chain.append (unsharpMask (pass.detailRadius, pass.detailAmount, "unSharpMaskFilter1"));
            });
        });
        timeStage ("  to Lab", resetSmoothed, [&]
        {
            // Colour conversion treats each pixel by itself, so the tiles need no margin.
            gpuChain (work, 0, [&] (GpuFilterChain& chain, const GpuTile&)
            {
                chain.append (preparedFilter<GPUImageRGBToLabColorConversion>());
            });
        });
        timeStage ("  glow unsharp", resetSmoothed, [&]
        {
            gpuChain (work, 2.1 * pass.glowRadius, [&] (GpuFilterChain& chain, const GpuTile&)
            {
                chain.append (channelUnsharpMask (pass.glowRadius, pass.glowAmount, 0.0f, 0.0f, "unSharpMaskFilter2"));
            });
        });
        timeStage ("  from Lab", resetSmoothed, [&]
        {
            gpuChain (work, 0, [&] (GpuFilterChain& chain, const GpuTile&)
            {
                chain.append (preparedFilter<GPUImageLabToRGBColorConversion>());
            });
        });
    }

    if (! onGpu)
    {
        auto resetSmoothed = [&] { work.copyPixelsFrom (*smoothed); };
        timeStage ("  streak", resetSmoothed, [&] { CpuStreak::streak (*smoothed, work, pass.strokeLength, pass.angle); });
        timeStage ("  detail unsharp", resetSmoothed, [&] { engine.unsharp (&work, pass.detailRadius, pass.detailAmount); });
        // A single call covers both conversions and the glow, so this one figure stands against
        // three separate ones on the GPU.
        timeStage ("  Lab there and back, glow", resetSmoothed, [&] { engine.labSharpen (&work, pass.glowRadius, pass.glowAmount, 0.0f, 0.0f); });
    }

    timeStage ("finishing colour", [&] { other.copyPixelsFrom (source); }, [&]
    {
        engine.saturateContrastGamma (&other, values.strokeSaturation, values.contrast, 0.0f,
                                      QuilletRenderValues::luminanceWeights);
    });
    timeStage ("finishing unsharp", [&] { other.copyPixelsFrom (source); }, [&]
    {
        // The amount is raised to at least 0.25, so a setting of 0 is still timed as a sharpening
        // of 0.25.
        engine.unsharp (&other, values.postSharpenRadius, std::max (0.25f, values.postSharpenAmount));
    });

    if (smoothed != nullptr)
        smoothed->release();
    return 0;
}
