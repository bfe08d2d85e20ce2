/*
 * Takes one photo through a headless render: a RenderDocument takes the photo over, the effect's
 * parameters are laid on in stages, the stack is rendered and the picture is encoded to a file.
 * renderPhoto runs applyParameters itself and marks a failure there with badSetUp; a render that
 * yields nothing fails with badSetUp left false. writePicture is a separate call, made by the
 * caller with the finished picture. Photo and picture travel in owning handles that are moved
 * along, so a step must not touch one it has passed on.
 */
#include "app/RenderSteps.h"

#include "app/RenderPresetReader.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/QuilletEffect.h"
#include "platform/ImageEncoder.h"

#include <mutex>

namespace quillet::app::rendersteps
{
namespace
{
    // All four bytes are 0xFF, so the value is the same in whatever channel order it is read.
    constexpr uint32_t opaqueWhite = 0xFFFFFFFFu;

    juce::String describeSize (const SxImageRgbaBytes& image)
    {
        return juce::String (image.width) + " x " + juce::String (image.height);
    }

    // Layers of other kinds fail the cast and are skipped. A null say takes the listeners off
    // again.
    void listenToEffects (RenderDocument& document, const Say& say)
    {
        for (auto* layer : document.getManager().getLayers())
            if (auto* effect = dynamic_cast<QuilletEffect*> (layer))
                effect->setProgressListener (say);
    }
} // namespace

bool gpuAvailable (juce::String& renderer)
{
    // Held until return, so acquiring, releasing and reading the description form one step for
    // everyone who takes this lock.
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
    const bool available = GPUImageOpenGLESContext::acquireContext();
    GPUImageOpenGLESContext::releaseContext();
    if (available)
        renderer = GPUImageOpenGLESContext::rendererDescription();
    return available;
}

juce::Result applyParameters (const RenderCommandOptions& options, std::optional<juce::int64> seed,
                              const SxPropertySet* presetSettings, RenderDocument& document)
{
    auto* effect = document.getEffect();
    if (effect == nullptr)
        return juce::Result::fail ("no line-art effect in the stack");

    // Later stages override earlier ones, so the order matters. The reset comes first so that a
    // value no later stage sets is the initial one, not a leftover.
    effect->setParameters (QuilletEffectParameters());
    if (seed)
    {
        juce::Random random (*seed);
        effect->randomizeWith (random);
    }

    if (presetSettings != nullptr)
    {
        if (RenderPresetReader::holdsLayerStack (*presetSettings))
        {
            if (! document.restoreStack (*presetSettings))
                return juce::Result::fail ("preset " + options.preset->getFullPathName() + " holds no line-art effect");
            // Restoring a stack may replace the layers, so the pointer fetched before it must not
            // be used any more.
            effect = document.getEffect();
        }
        else
        {
            effect->loadSettings (*presetSettings, false);
        }
    }

    // The --set values go into a copy that reaches the effect only once all are accepted; one bad
    // value leaves the effect as the earlier stages set it.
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
    // A descriptor without a float field is read through its int field. Floats get three decimals,
    // so 0.5 is told as 0.500.
    for (const auto& d : QuilletEffectParameters::descriptors())
        pairs.add (juce::String (d.key) + "="
                   + (d.floatField != nullptr ? juce::String (parameters.*d.floatField, 3) : juce::String (parameters.*d.intField)));
    return pairs.joinIntoString (" ");
}

Rendered renderPhoto (RenderDocument::BufferHandle photo, const RenderCommandOptions& options,
                      std::optional<juce::int64> seed, const SxPropertySet* presetSettings, const Say& say)
{
    Rendered rendered;
    RenderDocument document (std::move (photo), options.preview);
    if (const auto applied = applyParameters (options, seed, presetSettings, document); applied.failed())
    {
        rendered.failure = applied.getErrorMessage();
        rendered.badSetUp = true;
        return rendered;
    }

    if (say)
    {
        listenToEffects (document, say);
        say ("parameters: " + describeParameters (document.getEffect()->getParameters()));
        say ("rendering " + describeSize (document.getStackInput()) + (options.preview ? " (preview)" : " (full size)"));
    }

    rendered.picture.reset (document.renderStack());
    // After a failed effect the stack may still return a picture; it is dropped here so that it
    // cannot pass for a good one.
    if (const auto* effect = document.getEffect(); effect != nullptr && effect->lastRenderFailed())
        rendered.picture.reset();

    if (say)
        listenToEffects (document, nullptr);

    // No picture, one dropped above and an empty one all end the same way, so callers need only
    // test picture for null.
    if (rendered.picture == nullptr || rendered.picture->isEmpty())
    {
        rendered.picture.reset();
        rendered.failure = "the render gave no picture";
    }
    return rendered;
}

juce::Result writePicture (RenderDocument::BufferHandle picture, const platform::ImageProperties& properties,
                           platform::ImageFileFormat format, int quality, const juce::File& target)
{
    // JPEG has no alpha channel, so this must happen before the pixels are handed to the encoder's
    // image.
    if (format == platform::ImageFileFormat::jpeg)
        flattenOntoColour (picture.get(), opaqueWhite);

    platform::DecodedImage encoded = picture->toDecodedImage();
    // Frees the source pixels before encoding, which keeps them from taking up memory beside the
    // encoded image.
    picture.reset();
    encoded.properties = properties;
    // The encoder takes a fraction: a quality of 85 becomes 0.85.
    return platform::ImageEncoder::encode (encoded, format, (float) quality / 100.0f, target);
}
} // namespace quillet::app::rendersteps
