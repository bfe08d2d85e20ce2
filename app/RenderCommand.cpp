#include "app/RenderCommand.h"

#include "app/RenderCommandOptions.h"
#include "app/RenderDocument.h"
#include "app/RenderPresetReader.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/EffectEngine.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/QuilletEffect.h"
#include "platform/ColorProfiles.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"

#include <cstdio>
#include <unistd.h>
#include <mutex>

namespace quillet::app
{
namespace
{
    constexpr uint32_t opaqueWhite = 0xFFFFFFFFu;

    /** The process's resident memory in MB (0 where /proc is not there). */
    int residentMegabytes()
    {
        const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), " ", "");
        const auto pages = fields.size() > 1 ? fields[1].getLargeIntValue() : 0;
        return (int) (pages * (juce::int64) sysconf (_SC_PAGESIZE) / (1024 * 1024));
    }

    juce::String describeSize (const SxImageRgbaBytes& image)
    {
        return juce::String (image.width) + " x " + juce::String (image.height);
    }

    /** Whether the shared GPU context can be made on this thread, and what it runs on. */
    bool gpuAvailable (juce::String& renderer)
    {
        const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
        const bool available = GPUImageOpenGLESContext::acquireContext();
        GPUImageOpenGLESContext::releaseContext();
        if (available)
            renderer = GPUImageOpenGLESContext::rendererDescription();
        return available;
    }

    /** Parameters of the effect: initial values or seeded ones, the preset's
        settings (already read), then the --set values. Returns a message on
        failure (status 2). */
    juce::Result applyParameters (const RenderCommandOptions& options, const SxPropertySet* presetSettings,
                                  RenderDocument& document)
    {
        auto* effect = document.getEffect();
        if (effect == nullptr)
            return juce::Result::fail ("no line-art effect in the stack");

        effect->setParameters (QuilletEffectParameters());
        if (options.seed)
        {
            juce::Random random (*options.seed);
            effect->randomizeWith (random);
        }

        if (presetSettings != nullptr)
        {
            if (RenderPresetReader::holdsLayerStack (*presetSettings))
            {
                if (! document.restoreStack (*presetSettings))
                    return juce::Result::fail ("preset " + options.preset->getFullPathName() + " holds no line-art effect");
                effect = document.getEffect();
            }
            else
            {
                effect->loadSettings (*presetSettings, false);
            }
        }

        auto parameters = effect->getParameters();
        for (const auto& [key, value] : options.settings)
        {
            const auto set = parameters.setFromText (key, value);
            if (set.failed())
                return juce::Result::fail ("--set " + key + "=" + value + ": " + set.getErrorMessage());
        }
        effect->setParameters (parameters);
        return juce::Result::ok();
    }

    juce::String describeParameters (const QuilletEffectParameters& parameters)
    {
        juce::StringArray pairs;
        for (const auto& d : QuilletEffectParameters::descriptors())
            pairs.add (juce::String (d.key) + "="
                       + (d.floatField != nullptr ? juce::String (parameters.*d.floatField, 3) : juce::String (parameters.*d.intField)));
        return pairs.joinIntoString (" ");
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

int RenderCommand::run (const juce::StringArray& arguments, const juce::File& workingDirectory, const MessageSink& messages)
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

    if (options.engine)
        EffectEngine::setForcedKind (*options.engine);

    // Without OpenGL the CPU engine renders; only a render forced onto the
    // GPU needs a context.
    juce::String renderer;
    const bool haveGpu = gpuAvailable (renderer);
    say ("OpenGL: " + (haveGpu ? renderer : juce::String ("none (no context could be made; set QUILLET_GL_DEBUG=1 for details)")));
    const auto& engine = EffectEngine::current();
    say (juce::String ("engine: ") + engine.name());
    if (engine.kind() == EffectEngine::Kind::gpu && ! haveGpu)
    {
        say ("the GPU engine needs an OpenGL context; nothing was rendered");
        return renderFailed;
    }

    RenderDocument::BufferHandle result;
    {
        RenderDocument document (std::move (photo), options.preview);
        if (const auto applied = applyParameters (options, options.preset ? &presetSettings : nullptr, document);
            applied.failed())
        {
            say (applied.getErrorMessage());
            return badArguments;
        }

        for (auto* layer : document.getManager().getLayers())
            if (auto* effect = dynamic_cast<QuilletEffect*> (layer))
                effect->setProgressListener (say);

        say ("parameters: " + describeParameters (document.getEffect()->getParameters()));
        say ("rendering " + describeSize (document.getStackInput()) + (options.preview ? " (preview)" : " (full size)"));
        result.reset (document.renderStack());
        if (const auto* effect = document.getEffect(); effect != nullptr && effect->lastRenderFailed())
            result.reset();

        for (auto* layer : document.getManager().getLayers())
            if (auto* effect = dynamic_cast<QuilletEffect*> (layer))
                effect->setProgressListener (nullptr);
    }

    if (result == nullptr || result->isEmpty())
    {
        say ("the render gave no picture; nothing was written");
        return renderFailed;
    }

    if (options.outputFormat == platform::ImageFileFormat::jpeg)
        flattenOntoColour (result.get(), opaqueWhite);

    platform::DecodedImage encoded = result->toDecodedImage();
    result.reset();
    encoded.properties = properties;

    say ("writing " + options.output.getFullPathName());
    const auto written = platform::ImageEncoder::encode (encoded, options.outputFormat, (float) options.quality / 100.0f,
                                                         options.output);
    if (written.failed())
    {
        say ("cannot write " + options.output.getFullPathName() + ": " + written.getErrorMessage());
        return unwritableOutput;
    }

    say ("done in " + juce::String ((juce::Time::getMillisecondCounterHiRes() - startTime) / 1000.0, 2) + " s");
    return success;
}
} // namespace quillet::app
