#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace quillet::app
{
/** The headless render: `quillet-art --render INPUT OUTPUT ...` (see
    RenderCommandOptions for the arguments). It opens no window and needs no
    display: the GPU work runs on the surfaceless EGL context.

    The photo goes through the same layer stack and line-art effect as in the
    application. Parameters start at a new effect's initial values (or, with
    --seed, at values randomised from that seed), then the preset file's
    settings are loaded, then each --set is applied. The default is a final
    full-size render, as saving does; --preview renders the preview source
    (the photo fitted into 1500 x 1500 and sharpened) as the application's
    preview does and writes it at that size. The output's format follows its
    extension; JPEG is flattened onto white; resolution, EXIF and colour
    profile of the input are carried over. Nothing is written on failure.

    Progress and every message go to the message sink, one line each. */
class RenderCommand
{
public:
    enum ExitStatus
    {
        success = 0,
        renderFailed = 1,       // no GPU context: nothing could be rendered
        badArguments = 2,       // also an unreadable or empty preset file
        unreadableInput = 3,
        unwritableOutput = 4,
        // A batch (--output-dir) also ends with these:
        someFailed = 5,         // some photos failed, the others were done or skipped
        interrupted = 130       // stopped by SIGINT or SIGTERM
    };

    using MessageSink = std::function<void (const juce::String& line)>;

    /** Runs the command; arguments start with "--render". Relative paths are
        taken from workingDirectory. A batch shows its state on progressLine
        when there is one (each text replaces the one before), else it tells
        each finished file on messages. A batch where no photo could be read
        or written ends with unreadableInput. */
    static int run (const juce::StringArray& arguments, const juce::File& workingDirectory, const MessageSink& messages,
                    const MessageSink& progressLine = nullptr);

    /** The sink of the program: each line on stderr, prefixed with the
        program's name. */
    static MessageSink standardErrorSink();

    /** The progress line on stderr when it is a terminal, else none. */
    static MessageSink terminalProgressLine();
};
} // namespace quillet::app
