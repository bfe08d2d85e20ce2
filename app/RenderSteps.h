#pragma once

#include "app/RenderCommandOptions.h"
#include "app/RenderDocument.h"
#include "platform/ImageFormat.h"
#include "layers/QuilletEffectParameters.h"
#include "platform/ImageProperties.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

class SxPropertySet;

namespace quillet::app
{
/** The steps one headless render is made of, shared by the single render
    and the batch: the effect's set-up, the render and the writing. */
namespace rendersteps
{
    using Say = std::function<void (const juce::String&)>;

    /** Whether the shared GPU context can be made on this thread, and what it runs on. */
    bool gpuAvailable (juce::String& renderer);

    /** Parameters of the effect: initial values or values drawn from seed,
        the preset's settings (already read), then the --set values. A
        failure's message is for status 2. */
    juce::Result applyParameters (const RenderCommandOptions& options, std::optional<juce::int64> seed,
                                  const SxPropertySet* presetSettings, RenderDocument& document);

    juce::String describeParameters (const QuilletEffectParameters& parameters);

    /** What rendering one photo gave: the picture, or why there is none
        (badSetUp: the parameters could not be applied, status 2). */
    struct Rendered
    {
        RenderDocument::BufferHandle picture;
        juce::String failure;
        bool badSetUp = false;
    };

    /** Renders the photo (taken over) through the stack; with say, the
        effect's progress and the parameters are told. */
    Rendered renderPhoto (RenderDocument::BufferHandle photo, const RenderCommandOptions& options,
                          std::optional<juce::int64> seed, const SxPropertySet* presetSettings, const Say& say);

    /** Writes the picture (taken over) to target in format: JPEG is flattened
        onto white, the photo's properties travel on. The file is written
        beside the target and renamed into place, so target is either the
        whole new picture or untouched. */
    juce::Result writePicture (RenderDocument::BufferHandle picture, const platform::ImageProperties& properties,
                               platform::ImageFileFormat format, int quality, const juce::File& target);
} // namespace rendersteps
} // namespace quillet::app
