#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet::installer
{
/** An application as the desktop knows it: a .desktop file. Its desktop-file
    id stands for the bundle identifier, its Name= for the display name. */
struct DesktopApplication
{
    std::string id;
    std::string name;
    std::filesystem::path path;
    /** The file name of the program Exec= starts ("gimp-2.10" for "Exec=/usr/bin/gimp-2.10 %U"). */
    std::string program;
};

/** A row of the destination list. */
struct HostDestination
{
    std::string name;
    std::string path;
};

namespace hostDiscovery
{
    /** $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS/applications
        (default /usr/local/share:/usr/share), in that order. */
    std::vector<std::filesystem::path> applicationFolders();

    /** Every .desktop file in the folders (sub-folders included; the id joins
        them with "-"). When two folders hold the same id, the earlier wins. */
    std::vector<DesktopApplication> findDesktopApplications (const std::vector<std::filesystem::path>& folders);

    /** Name= of the file's [Desktop Entry] group; nothing for a file that is
        unreadable, too large or has no name. */
    std::optional<std::string> readDesktopEntryName (const std::filesystem::path& file);
    /** Any key of the [Desktop Entry] group, on the same terms. */
    std::optional<std::string> readDesktopEntryValue (const std::filesystem::path& file, const std::string& key);

    /** The host filter: a name with "Photoshop" or "Lightroom" is accepted
        unless the id (4 characters or more) has "com.adobe.pse"; any other is
        accepted only when its id (4 or more) has "Photoshop" or "Lightroom" and
        not "com.adobe.pse". All tests ignore case. */
    bool acceptsHost (const std::string& name, const std::string& id);

    /** The ids searched for besides the filter. */
    extern const std::vector<std::string> searchedIds;

    /** The destinations of the search results: the filtered ones, then the
        entries with a searched id whose path is not yet listed (named by the
        file name without its extension). Each path appears once. */
    std::vector<HostDestination> destinationsFrom (const std::vector<DesktopApplication>& applications);

    /** The name GIMP is listed by. */
    constexpr const char* gimpName = "GIMP";
    /** GIMP 2.10, whose plug-in folder takes quillet-art-gimp: a desktop entry
        that starts "gimp-2.10", else "gimp-2.10" on the command path (absolute
        entries only). */
    std::optional<HostDestination> findGimp (const std::vector<DesktopApplication>& applications, const char* pathVariable);

    /** findGimp over this user's desktop entries and $PATH. */
    bool isGimpInstalled();
} // namespace hostDiscovery
} // namespace quillet::installer
