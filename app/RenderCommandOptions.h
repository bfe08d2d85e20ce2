#pragma once

#include "imaging/EffectEngine.h"
#include "platform/ImageFormat.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace quillet::app
{
/** The command line of a headless render:

        quillet-art --render INPUT OUTPUT [--preset FILE] [--set KEY=VALUE]...
                    [--seed N] [--preview] [--quality 0-100] [--engine gpu|cpu]

    parse() checks everything that can be checked without touching a file:
    the two paths, the output's format (from its extension), each --set key
    and value against the effect's parameter table, the seed and the quality. */
struct RenderCommandOptions
{
    static constexpr const char* commandFlag = "--render";
    static constexpr int defaultQuality = 80;

    juce::File input;
    juce::File output;
    platform::ImageFileFormat outputFormat = platform::ImageFileFormat::png;
    std::optional<juce::File> preset;
    /** KEY=VALUE pairs in the order given; each is known to be valid. */
    std::vector<std::pair<juce::String, juce::String>> settings;
    std::optional<juce::int64> seed;
    bool preview = false;
    int quality = defaultQuality;
    /** The render engine asked for; unset: the machine's choice. */
    std::optional<EffectEngine::Kind> engine;

    /** True when the arguments ask for a headless render (the first one is
        --render). */
    static bool isRenderCommand (const juce::StringArray& arguments);

    /** Parses the arguments after --render; relative paths are taken from
        workingDirectory. On failure the message says what is wrong. */
    static juce::Result parse (const juce::StringArray& arguments, const juce::File& workingDirectory,
                               RenderCommandOptions& options);

    /** The one-line usage text (part of the message when the paths are missing). */
    static juce::String usage();
};
} // namespace quillet::app
