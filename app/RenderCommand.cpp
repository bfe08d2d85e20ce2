#include "app/RenderCommand.h"

#include "app/RenderBatch.h"
#include "app/RenderCommandOptions.h"
#include "app/RenderDocument.h"
#include "app/RenderPresetReader.h"
#include "app/RenderSteps.h"
#include "imaging/EffectEngine.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/ColorProfiles.h"
#include "platform/ImageDecoder.h"

#include <cstdio>
#include <unistd.h>

namespace quillet::app
{
namespace
{
    /** The process's resident memory in MB (0 where /proc is not there). */
    int residentMegabytes()
    {
        const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), " ", "");
        // The second field of statm counts resident pages: 51200 pages of 4096 bytes give 200 MB.
        // The product is taken in 64 bits, since 524288 such pages already exceed a 32-bit int.
        const auto pages = fields.size() > 1 ? fields[1].getLargeIntValue() : 0;
        return (int) (pages * (juce::int64) sysconf (_SC_PAGESIZE) / (1024 * 1024));
    }

} // namespace

RenderCommand::MessageSink RenderCommand::standardErrorSink()
{
    return [] (const juce::String& line)
    {
        std::fprintf (stderr, "quillet-art: %s\n", line.toRawUTF8());
        std::fflush (stderr);
    };
}

RenderCommand::MessageSink RenderCommand::terminalProgressLine()
{
    if (! isatty (STDERR_FILENO))
        return nullptr;
    return [] (const juce::String& line)
    {
        // An empty text clears the line before other output.
        std::fprintf (stderr, "\r\033[K%s", line.toRawUTF8());
        std::fflush (stderr);
    };
}

int RenderCommand::run (const juce::StringArray& arguments, const juce::File& workingDirectory, const MessageSink& messages,
                        const MessageSink& progressLine)
{
    const auto startTime = juce::Time::getMillisecondCounterHiRes();
    // Every line carries the seconds since the start and the memory in use,
    // so the log shows where the time and the memory go.
    const auto say = [&messages, startTime] (const juce::String& line)
    {
        if (messages)
            messages ("[" + juce::String ((juce::Time::getMillisecondCounterHiRes() - startTime) / 1000.0, 2).paddedLeft (' ', 6)
                      + " s, " + juce::String (residentMegabytes()).paddedLeft (' ', 4) + " MB] " + line);
    };

    RenderCommandOptions options;
    auto afterFlag = arguments;
    if (RenderCommandOptions::isRenderCommand (afterFlag))
        afterFlag.remove (0);

    if (const auto parsed = RenderCommandOptions::parse (afterFlag, workingDirectory, options); parsed.failed())
    {
        say (parsed.getErrorMessage());
        return badArguments;
    }

    // Checked before the long work: a preset that cannot be used and a
    // folder that does not exist fail at once.
    SxPropertySet presetSettings;
    if (options.preset)
    {
        if (const auto read = RenderPresetReader::read (*options.preset, presetSettings); read.failed())
        {
            say ("cannot use preset " + options.preset->getFullPathName() + ": " + read.getErrorMessage());
            return badArguments;
        }
    }
    if (options.engine)
        EffectEngine::setForcedKind (*options.engine);

    if (options.isBatch())
        return RenderBatch::run (options, options.preset ? &presetSettings : nullptr, messages, progressLine);

    if (! options.output.getParentDirectory().isDirectory() || options.output.isDirectory())
    {
        say ("cannot write " + options.output.getFullPathName() + ": "
             + (options.output.isDirectory() ? "it is a folder" : "its folder does not exist"));
        return unwritableOutput;
    }

    say ("reading " + options.input.getFullPathName());
    platform::DecodedImage decoded;
    if (const auto read = platform::ImageDecoder::decode (options.input, decoded); read.failed() || ! decoded.isValid())
    {
        say ("cannot read " + options.input.getFullPathName() + ": "
             + (read.failed() ? read.getErrorMessage() : juce::String ("no pixels")));
        return unreadableInput;
    }

    // The effect works in sRGB, as in the window; a photo's own profile goes here.
    platform::convertToSrgb (decoded);
    // Only the properties travel on: the pixels move into the photo buffer.
    const platform::ImageProperties properties = decoded.properties;
    RenderDocument::BufferHandle photo (new SxImageRgbaBytes (decoded));
    decoded = {};

    // Without OpenGL the CPU engine renders; only a render forced onto the
    // GPU needs a context.
    juce::String renderer;
    const bool haveGpu = rendersteps::gpuAvailable (renderer);
    say ("OpenGL: " + (haveGpu ? renderer : juce::String ("none (no context could be made; set QUILLET_GL_DEBUG=1 for details)")));
    const auto& engine = EffectEngine::current();
    say (juce::String ("engine: ") + engine.name());
    if (engine.kind() == EffectEngine::Kind::gpu && ! haveGpu)
    {
        say ("the GPU engine needs an OpenGL context; nothing was rendered");
        return renderFailed;
    }

    auto rendered = rendersteps::renderPhoto (std::move (photo), options, options.seed,
                                              options.preset ? &presetSettings : nullptr, say);
    if (rendered.badSetUp)
    {
        say (rendered.failure);
        return badArguments;
    }
    if (rendered.picture == nullptr)
    {
        say (rendered.failure + "; nothing was written");
        return renderFailed;
    }

    say ("writing " + options.output.getFullPathName());
    const auto written = rendersteps::writePicture (std::move (rendered.picture), properties, options.outputFormat,
                                                    options.quality, options.output);
    if (written.failed())
    {
        say ("cannot write " + options.output.getFullPathName() + ": " + written.getErrorMessage());
        return unwritableOutput;
    }

    say ("done in " + juce::String ((juce::Time::getMillisecondCounterHiRes() - startTime) / 1000.0, 2) + " s");
    return success;
}
} // namespace quillet::app
