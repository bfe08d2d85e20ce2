#include "app/OpenCommandLine.h"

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
    if (commandLine.endsWithChar ('"'))
        path = path.dropLastCharacters (1);
    if (path.isEmpty())
        return request;

    const auto file = workingFolder.getChildFile (path);
    const bool isProject = path.endsWithIgnoreCase (".nvp") || path.endsWithIgnoreCase (".nvr")
                        || (projectExtension.isNotEmpty() && path.endsWithIgnoreCase ("." + projectExtension));
    if (isProject)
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

juce::String commandLineForHandOff (const juce::StringArray& arguments, const juce::File& workingFolder)
{
    juce::StringArray parts;
    for (auto argument : arguments)
    {
        if (argument.isNotEmpty() && ! argument.startsWithChar ('-') && ! juce::File::isAbsolutePath (argument))
            argument = workingFolder.getChildFile (argument).getFullPathName();
        if (argument.containsChar (' ') && ! argument.isQuotedString())
            argument = argument.quoted ('"');
        parts.add (argument);
    }
    return parts.joinIntoString (" ");
}
} // namespace quillet::app
