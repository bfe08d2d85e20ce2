/*
 * Turns the text of a command line or a drop into one request for a project or an image, and
 * builds the line that a later launch hands on. Both readers recognise projects by name through
 * isProjectName(), but interpretOpenCommandLine() accepts a project that is not on disk, while
 * firstDroppedFile() skips it.
 */
#include "app/OpenCommandLine.h"

#include "app/PhotoInput.h"

namespace quillet::app
{
OpenRequest interpretOpenCommandLine (const juce::String& commandLine,
                                      const juce::String& projectExtension,
                                      const juce::File& workingFolder)
{
    OpenRequest request;
    if (commandLine.isEmpty())
        return request;

    auto path = commandLine;
    if (commandLine.startsWithChar ('"'))
        path = path.trimCharactersAtStart ("\"").trimCharactersAtStart ("\\");
    // The test looks at the original text, not the trimmed path. A lone quote therefore passes
    // both steps, leaves an empty path and asks for nothing.
    if (commandLine.endsWithChar ('"'))
        path = path.dropLastCharacters (1);
    if (path.isEmpty())
        return request;

    const auto file = workingFolder.getChildFile (path);
    // An image is the reverse case: it must exist, but its ending is not checked here.
    if (isProjectName (path, projectExtension))
    {
        request.kind = OpenRequest::Kind::project;
        request.file = file;
    }
    else if (file.existsAsFile())
    {
        request.kind = OpenRequest::Kind::image;
        request.file = file;
    }
    return request;
}

bool isProjectName (const juce::String& path, const juce::String& projectExtension)
{
    // Without the check for an empty extension, the last test would look for "." alone and take
    // "photo." for a project.
    return path.endsWithIgnoreCase (".nvp") || path.endsWithIgnoreCase (".nvr")
           || (projectExtension.isNotEmpty() && path.endsWithIgnoreCase ("." + projectExtension));
}

OpenRequest firstDroppedFile (const juce::StringArray& paths, const juce::String& projectExtension,
                              const juce::File& workingFolder)
{
    for (const auto& path : paths)
    {
        const bool project = isProjectName (path, projectExtension);
        if (path.isEmpty() || ! (project || photoInput::isOpenablePhotoName (path)))
            continue;
        const auto file = workingFolder.getChildFile (path);
        if (file.existsAsFile())
            return { project ? OpenRequest::Kind::project : OpenRequest::Kind::image, file };
    }
    return {};
}

juce::String commandLineForHandOff (const juce::StringArray& arguments, const juce::File& workingFolder)
{
    juce::StringArray parts;
    for (auto argument : arguments)
    {
        if (argument.isNotEmpty() && ! argument.startsWithChar ('-') && ! juce::File::isAbsolutePath (argument))
            argument = workingFolder.getChildFile (argument).getFullPathName();
        // Quoting follows the change to an absolute path because the folder can bring in the
        // space: photo.png in "/my pics" needs quotes only afterwards.
        if (argument.containsChar (' ') && ! argument.isQuotedString())
            argument = argument.quoted ('"');
        parts.add (argument);
    }
    return parts.joinIntoString (" ");
}
} // namespace quillet::app
