#pragma once

#include "app/RenderCommandOptions.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace quillet::app
{
/** Which photos a batch renders and where each one goes.

    Folders give the photos the decoder recognises by their contents (hidden
    files aside), with --recursive those of the subfolders too, mirrored under
    the output folder; a file named on the command line is always taken. The
    list is sorted by path. Each output is the photo's base name, the suffix
    and the extension (--format, else the photo's own when it can be written,
    else jpg); names that collide get " (2)", " (3)"... in list order. A photo
    found in a folder that is the output of another photo of the list is that
    photo's output, not an input, so a batch into its own folder does not
    grow on each run.
    An output that would replace an input is refused.

    The plan is made for the whole list before --shard takes its slice, so
    every shard names every file the same way. */
struct RenderBatchPlan
{
    struct Item
    {
        juce::File input;
        juce::File output;
        /** The place in the whole sorted list (the same in every shard). */
        int index = 0;
        /** Why this file is not rendered (it fails), empty when it is. */
        juce::String refusal;
    };

    /** This shard's items, in list order. */
    std::vector<Item> items;

    static RenderBatchPlan make (const RenderCommandOptions& options);
};
} // namespace quillet::app
