// Times preview re-renders as a user's slider moves cause them: one process
// loads a photo, makes the preview source as the render scheduler does,
// renders once, then changes each parameter in turn and renders again.
// Prints "change KEY SECONDS" (the median of three changes of that key),
// then the interactive goals with the figures filled in.
//
// usage: quillet-interactive-bench PHOTO [ROUNDS]

#include "app/RenderDocument.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/EffectEngine.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/QuilletEffect.h"
#include "platform/ImageDecoder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
using quillet::app::RenderDocument;

double seconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

double timedRender (RenderDocument& document)
{
    const double start = seconds();
    RenderDocument::BufferHandle result (document.renderStack());
    return seconds() - start;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/** Moves one parameter to another value of its range (each call another). */
void nudge (QuilletEffectParameters& p, const QuilletEffectParameters::Descriptor& d)
{
    if (d.floatField != nullptr)
    {
        float& v = p.*(d.floatField);
        v = v < 0.5f ? v + 0.3f : v - 0.35f;
    }
    else
    {
        int& v = p.*(d.intField);
        v = (v + 1) % (d.intMaximum + 1);
    }
}

struct Goal
{
    const char* figure;
    std::vector<const char*> keys;
    double limit;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s PHOTO [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max (1, std::atoi (argv[2])) : 3;

    quillet::platform::DecodedImage decoded;
    if (const auto read = quillet::platform::ImageDecoder::decode (juce::File (argv[1]), decoded);
        read.failed() || ! decoded.isValid())
    {
        std::fprintf (stderr, "cannot read %s\n", argv[1]);
        return 3;
    }

    const double startPreview = seconds();
    RenderDocument document (RenderDocument::BufferHandle (new SxImageRgbaBytes (decoded)), true);
    decoded = {};
    const double previewSourceSeconds = seconds() - startPreview;

    auto* effect = document.getEffect();
    effect->setParameters (QuilletEffectParameters());

    std::printf ("engine %s\n", EffectEngine::current().name());
    std::printf ("renderer %s\n", GPUImageOpenGLESContext::rendererDescription().toRawUTF8());
    std::printf ("preview %d x %d (made in %.3f s)\n", document.getStackInput().width, document.getStackInput().height,
                 previewSourceSeconds);
    std::printf ("first %.3f\n", timedRender (document));
    std::fflush (stdout);

    std::map<juce::String, double> figures;
    for (const auto& d : QuilletEffectParameters::descriptors())
    {
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i)
        {
            auto p = effect->getParameters();
            nudge (p, d);
            effect->setParameters (p);
            times.push_back (timedRender (document));
        }
        figures[d.key] = median (times);
        std::printf ("change %s %.3f\n", d.key, figures[d.key]);
        std::fflush (stdout);
    }

    {
        // A new photo of the same size: every stage is made again.
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i)
        {
            effect->releaseImages();
            times.push_back (timedRender (document));
        }
        figures["newPhoto"] = median (times);
        std::printf ("change newPhoto %.3f\n", figures["newPhoto"]);
    }

    const std::vector<Goal> goals {
        { "saturation, contrast or postSharpen", { "saturation", "contrast", "postSharpen" }, 0.15 },
        { "strokeLength, sharpen or brightenLight", { "strokeLength", "sharpen", "brightenLight" }, 1.0 },
        { "any other parameter, or a new photo",
          { "preSharpen", "preSharpenSize", "colorizeEdges", "smoothing", "strokeStyle", "newPhoto" }, 1.2 },
    };

    std::printf ("\n| Preview re-render after a change of | Slowest (s) | Goal (s) | Met |\n|---|---|---|---|\n");
    for (const auto& goal : goals)
    {
        double slowest = 0.0;
        for (const auto* key : goal.keys)
            slowest = std::max (slowest, figures[key]);
        std::printf ("| %s | %.3f | %.2f | %s |\n", goal.figure, slowest, goal.limit, slowest <= goal.limit ? "yes" : "no");
    }
    std::printf ("(the whole-command, full-size and memory goals: bench/render)\n");
    return 0;
}
