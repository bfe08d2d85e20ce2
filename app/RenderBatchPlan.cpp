/*
 * Turns the inputs of a batch into a list of photo and output pairs and writes nothing itself. The
 * inputs are gathered, sorted and rid of repeats, results of an earlier run are taken out, each
 * photo left gets a free output name, and only then is the shard's slice kept. All steps before
 * the slice run over the whole list, so shards that see the same files agree on names and indices.
 * The output folder is dereferenced without a test, so the options must hold one.
 */
#include "app/RenderBatchPlan.h"

#include "platform/ImageDecoder.h"

#include <algorithm>
#include <map>
#include <set>

namespace quillet::app
{
namespace
{
    struct Found
    {
        juce::File input;
        /** The folder the input was found under (mirrored), or none. */
        juce::File base;
        juce::String refusal;
    };

    // Walks up from the file and stops before base, so a hidden folder named on the command line
    // still gives its photos: /p/.x/a.jpg is hidden below /p but not below /p/.x. The length test
    // ends the walk if base is not a parent.
    bool isHiddenBelow (const juce::File& file, const juce::File& base)
    {
        for (auto f = file; f != base && f.getFullPathName().length() > base.getFullPathName().length();
             f = f.getParentDirectory())
            if (f.getFileName().startsWithChar ('.'))
                return true;
        return false;
    }

    std::vector<Found> findInputs (const RenderCommandOptions& options)
    {
        std::vector<Found> found;
        for (const auto& input : options.inputs)
        {
            if (input.isDirectory())
            {
                for (const auto& entry : juce::RangedDirectoryIterator (input, options.recursive, "*",
                                                                        juce::File::findFiles, juce::File::FollowSymlinks::noCycles))
                {
                    const auto file = entry.getFile();
                    // The pictures of an earlier run into a folder inside this one are no photos to render.
                    const auto& out = *options.outputDirectory;
                    if (out.isAChildOf (input) && (file.isAChildOf (out)))
                        continue;
                    // The name test comes first, so hidden files never reach the decoder.
                    if (! isHiddenBelow (file, input) && platform::ImageDecoder::recognises (file))
                        found.push_back ({ file, input, {} });
                }
            }
            else
            {
                found.push_back ({ input, {}, input.existsAsFile() ? juce::String() : juce::String ("no such file or folder") });
            }
        }

        // Directory order is not fixed; sorting makes names and shards repeatable and puts equal
        // paths side by side, as std::unique needs.
        std::stable_sort (found.begin(), found.end(), [] (const Found& a, const Found& b)
                          { return a.input.getFullPathName() < b.input.getFullPathName(); });
        found.erase (std::unique (found.begin(), found.end(), [] (const Found& a, const Found& b)
                                  { return a.input == b.input; }),
                     found.end());
        return found;
    }

    juce::String extensionFor (const juce::File& input, const RenderCommandOptions& options)
    {
        // The extension keeps the spelling given with --format; without it a photo's own spelling
        // stays, so JPG is not turned into jpg.
        if (options.batchFormat)
            return options.formatExtension;
        const auto own = input.getFileExtension().substring (1);
        return own.isNotEmpty() && platform::imageFileFormatForExtension (own) ? own : juce::String ("jpg");
    }

    /** The output's folder and name without the collision number. */
    juce::File naturalOutput (const Found& found, const RenderCommandOptions& options, juce::String& stem, juce::String& extension)
    {
        auto folder = *options.outputDirectory;
        if (found.base != juce::File())
        {
            // With base /in, /in/a/b.png and suffix -x give a/b-x.png under the output folder; a
            // photo directly in base gives "." and needs no subfolder.
            const auto relative = found.input.getParentDirectory().getRelativePathFrom (found.base);
            if (relative != ".")
                folder = folder.getChildFile (relative);
        }
        stem = found.input.getFileNameWithoutExtension() + options.suffix;
        extension = extensionFor (found.input, options);
        return folder.getChildFile (stem + "." + extension);
    }
} // namespace

RenderBatchPlan RenderBatchPlan::make (const RenderCommandOptions& options)
{
    auto found = findInputs (options);

    // A photo found in a folder that another photo of the list would make is
    // that one's output; a file named on the command line stays an input.
    std::set<juce::String> natural;
    for (const auto& f : found)
    {
        juce::String stem, extension;
        const auto output = naturalOutput (f, options, stem, extension);
        // A photo that maps onto itself must not count as another photo's output, or it would
        // vanish from the list here instead of being refused below.
        if (output != f.input)
            natural.insert (output.getFullPathName());
    }
    found.erase (std::remove_if (found.begin(), found.end(), [&natural] (const Found& f)
                                 { return f.base != juce::File() && natural.count (f.input.getFullPathName()) > 0; }),
                 found.end());

    // Collected after the removal: with a.jpg and its earlier result a-x.jpg in one folder,
    // a-x.jpg is no longer an input, so a.jpg may replace it.
    std::set<juce::String> inputs;
    for (const auto& f : found)
        inputs.insert (f.input.getFullPathName());

    RenderBatchPlan plan;
    std::set<juce::String> taken;
    for (int index = 0; index < (int) found.size(); ++index)
    {
        const auto& f = found[(size_t) index];
        juce::String stem, extension;
        auto output = naturalOutput (f, options, stem, extension);
        // With --format png, a.jpg takes a.png and a.tif becomes "a (2).png". Refused photos hold
        // their names too.
        for (int number = 2; taken.count (output.getFullPathName()) > 0; ++number)
            output = output.getSiblingFile (stem + " (" + juce::String (number) + ")." + extension);
        taken.insert (output.getFullPathName());

        auto refusal = f.refusal;
        if (refusal.isEmpty() && inputs.count (output.getFullPathName()) > 0)
            refusal = "its output " + output.getFullPathName() + " would replace "
                    + (output == f.input ? "the photo itself" : "another input") + " (give --suffix or another --output-dir)";

        // Shard 1 of 3 keeps the indices 1, 4, 7 and so on; the count must be at least 1 for the
        // modulo.
        if (index % options.shardCount == options.shardIndex)
            plan.items.push_back ({ f.input, output, index, refusal });
    }
    return plan;
}
} // namespace quillet::app
