#pragma once

#include <juce_core/juce_core.h>

namespace quillet::app
{
/** What a command line asks the program to open. */
struct OpenRequest
{
    enum class Kind { nothing, project, image };
    Kind kind = Kind::nothing;
    juce::File file;
};

/** Reads a command line the way a second launch or the start-up hands it over:
    surrounding double quotes (and backslashes after the opening quotes) are
    removed; a path ending in ".nvp", ".nvr" or "." + projectExtension is a
    project; otherwise an existing file that is not a folder is an image;
    anything else asks for nothing. Relative paths count from workingFolder. */
OpenRequest interpretOpenCommandLine (const juce::String& commandLine,
                                      const juce::String& projectExtension,
                                      const juce::File& workingFolder);

/** Whether the path names a project: ".nvp", ".nvr" or "." + projectExtension, any case. */
bool isProjectName (const juce::String& path, const juce::String& projectExtension);

/** Of files dropped together, the first existing file (folders skipped)
    whose type, after the last dot, is a project or a photo a drop may bring;
    nothing when none is. Relative paths count from workingFolder. */
OpenRequest firstDroppedFile (const juce::StringArray& paths, const juce::String& projectExtension,
                              const juce::File& workingFolder);

/** The command line a later launch sends to the running instance: the
    arguments joined by spaces, those holding a space in double quotes (as the
    framework joins them), with relative paths made absolute against
    workingFolder because the running instance works in another folder.
    Arguments starting with '-' are passed as they are. */
juce::String commandLineForHandOff (const juce::StringArray& arguments, const juce::File& workingFolder);
} // namespace quillet::app
