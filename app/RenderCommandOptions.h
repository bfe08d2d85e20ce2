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

    or, for a batch of photos and folders into one folder,

        quillet-art --render INPUT... --output-dir DIR [--format EXT] [--suffix TEXT]
                    [--seed-each] [-j N] [--overwrite] [--recursive] [--shard I/N]
                    and the options above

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

    // A batch (--output-dir given): the photos and folders, in the order given.
    std::vector<juce::File> inputs;
    std::optional<juce::File> outputDirectory;
    /** --format: the extension as given and its format; unset: each input's own. */
    juce::String formatExtension;
    std::optional<platform::ImageFileFormat> batchFormat;
    juce::String suffix;
    /** Each photo draws its own values, from seed + its place in the list. */
    bool seedEach = false;
    /** -j: at most this many threads; 0: the processors the process may use. */
    int jobs = 0;
    bool overwrite = false;
    bool recursive = false;
    /** --shard I/N: every N-th file of the sorted list, starting at I (from 0). */
    int shardIndex = 0;
    int shardCount = 1;

    bool isBatch() const noexcept { return outputDirectory.has_value(); }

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
