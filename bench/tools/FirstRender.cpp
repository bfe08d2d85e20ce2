// Times the first preview render of a process, with or without the warm-up
// the program runs after start-up (the GPU engine's Lab code table).
// Prints "warm-up SECONDS" (with --warm-up) and "first SECONDS".
//
// usage: quillet-first-render-bench [--warm-up] PHOTO

#include "app/RenderDocument.h"
#include "imaging/EffectEngine.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/QuilletEffect.h"
#include "platform/ImageDecoder.h"

#include <cstdio>
#include <cstring>

namespace
{
double seconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}
} // namespace

int main (int argc, char** argv)
{
    const bool warm = argc > 2 && std::strcmp (argv[1], "--warm-up") == 0;
    if (argc < 2 || (argc > 2 && ! warm))
    {
        std::fprintf (stderr, "usage: %s [--warm-up] PHOTO\n", argv[0]);
        return 2;
    }
    const char* photo = argv[argc - 1];

    quillet::platform::DecodedImage decoded;
    if (const auto read = quillet::platform::ImageDecoder::decode (juce::File (photo), decoded);
        read.failed() || ! decoded.isValid())
    {
        std::fprintf (stderr, "cannot read %s\n", photo);
        return 3;
    }
    using quillet::app::RenderDocument;
    RenderDocument document (RenderDocument::BufferHandle (new SxImageRgbaBytes (decoded)), true);
    decoded = {};
    document.getEffect()->setParameters (QuilletEffectParameters());
    std::printf ("engine %s\n", EffectEngine::current().name());

    if (warm)
    {
        const double start = seconds();
        QuilletEffect::warmUp();
        std::printf ("warm-up %.3f\n", seconds() - start);
    }
    const double start = seconds();
    RenderDocument::BufferHandle result (document.renderStack());
    std::printf ("first %.3f\n", seconds() - start);
    return 0;
}
