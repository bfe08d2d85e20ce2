#pragma once

#include "app/RenderCommandOptions.h"

#include <juce_core/juce_core.h>

#include <functional>

class SxPropertySet;

namespace quillet::app
{
/** A batch of photos rendered into one folder by one process: the GPU
    context, the shaders and the tables are made once for all of them. The
    effect is set up the same way for every photo (with --seed-each, each
    draws its own values).

    A pipeline keeps the cores busy: one thread decodes the next photo and
    one writes the last one while the current one renders on the calling
    thread. At most two decoded photos wait, and one finished picture.

    An output newer than its photo is skipped unless --overwrite; every file
    is written beside its target and renamed into place. A file that cannot
    be read or written is reported and the batch goes on. SIGINT (and
    SIGTERM) stop it between files: what is written is whole, what is not
    is not there, and a second run goes on from there. */
class RenderBatch
{
public:
    enum ExitStatus
    {
        allDone = 0,
        badArguments = 2,
        noneDone = 3,
        someFailed = 5,
        interrupted = 130
    };

    using LineSink = std::function<void (const juce::String& line)>;

    /** lines gets every message and, without a progress line, one line per
        file; progressLine (may be empty) gets the state of the batch, each
        text replacing the one before. presetSettings is the preset already
        read, or null. */
    static int run (const RenderCommandOptions& options, const SxPropertySet* presetSettings, const LineSink& lines,
                    const LineSink& progressLine);
};
} // namespace quillet::app
