#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

/** Finds the maker's other programs among the desktop's application entries
    (".desktop" files in $XDG_DATA_HOME/applications and in each
    $XDG_DATA_DIRS/applications); an entry's desktop-file id stands for the
    program's bundle identifier. */
class SxProShareApplicationFinder
{
public:
    struct Application
    {
        /** "com.maker.program" for ".../applications/com.maker.program.desktop". */
        juce::String id;
        juce::String name, icon, exec;
    };

    /** Entries larger than this are not read. */
    static constexpr juce::int64 maximumEntryBytes = 64 * 1024;

    /** The folders searched, most important first. */
    static juce::Array<juce::File> applicationFolders();

    /** Applications whose id contains the prefix (ignoring case) and is not
        ownId: sorted by name, each name once, the first folder's entry
        winning for an id found twice. */
    static std::vector<Application> findApplications (const juce::String& prefix, const juce::String& ownId,
                                                      const juce::Array<juce::File>& folders = applicationFolders());

    /** The [Desktop Entry] group's Name, Icon and Exec of an application
        entry; nothing when it is not one, is hidden or has no Exec. */
    static std::optional<Application> parseEntry (const juce::String& text, const juce::String& id);

    /** The entry's Exec as an argument vector for opening one file: split by
        the desktop-entry quoting rules; %f %F %u %U become the file as one
        argument, "%%" a "%", other field codes are dropped; without a file
        code the file goes last. Nothing when the line cannot be split. */
    static std::optional<std::vector<std::string>> commandForFile (const juce::String& exec, const juce::File& file);
};
