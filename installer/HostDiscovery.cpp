/*
 * Finds installed programs from their desktop entries and picks those that can be offered as
 * destinations. applicationFolders() lists where to look, findDesktopApplications() reads the
 * entries there into records, and destinationsFrom() and findGimp() filter those records without
 * reading the entries again. The order of the folders matters, because the first entry with a
 * given id hides later ones. Entry files that cannot be read and values that are absent count as
 * not found rather than as errors.
 */
#include "installer/HostDiscovery.h"

#include "platform/AppFolders.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quillet::installer::hostDiscovery
{
namespace
{
    constexpr uintmax_t largestDesktopFile = 1024 * 1024;

    std::string lowered (std::string text)
    {
        std::transform (text.begin(), text.end(), text.begin(),
                        [] (unsigned char c) { return (char) std::tolower (c); });
        return text;
    }

    bool containsIgnoringCase (const std::string& text, const std::string& part)
    {
        return lowered (text).find (lowered (part)) != std::string::npos;
    }

    std::string trimmed (const std::string& text)
    {
        const auto first = text.find_first_not_of (" \t\r");
        if (first == std::string::npos)
            return {};
        return text.substr (first, text.find_last_not_of (" \t\r") - first + 1);
    }
} // namespace

const std::vector<std::string> searchedIds { "com.adobe.Photoshop", "com.adobe.PhotoshopElements" };

// The user's own folder comes first so that its entries win over the system's.
std::vector<fs::path> applicationFolders()
{
    std::vector<fs::path> folders { fs::path (platform::userDataRoot().getFullPathName().toStdString()) / "applications" };
    const char* dirs = std::getenv ("XDG_DATA_DIRS");
    std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    // "/a::/b" gives "/a", an empty piece and "/b". The empty one is not absolute and is skipped;
    // start then becomes 7, past the size of 6, which ends the loop.
    while (start <= list.size())
    {
        const auto end = std::min (list.find (':', start), list.size());
        const fs::path entry (list.substr (start, end - start));
        if (entry.is_absolute())
            folders.push_back (entry / "applications");
        start = end + 1;
    }
    return folders;
}

std::optional<std::string> readDesktopEntryName (const fs::path& file)
{
    return readDesktopEntryValue (file, "Name");
}

// Looks only inside the [Desktop Entry] group, so a Name in an action group is ignored. The first
// line with the key decides: if its value is empty the answer is nullopt, even when the key
// appears again further down. Keys are compared whole, so "Name[de]" is not "Name".
std::optional<std::string> readDesktopEntryValue (const fs::path& file, const std::string& key)
{
    std::error_code error;
    const auto size = fs::file_size (file, error);
    if (error || size > largestDesktopFile)
        return std::nullopt;
    std::ifstream in (file);
    std::string line;
    bool inEntryGroup = false;
    while (std::getline (in, line))
    {
        const auto text = trimmed (line);
        if (! text.empty() && text[0] == '[')
        {
            inEntryGroup = text == "[Desktop Entry]";
            continue;
        }
        if (! inEntryGroup)
            continue;
        const auto equals = text.find ('=');
        if (equals != std::string::npos && trimmed (text.substr (0, equals)) == key)
        {
            const auto value = trimmed (text.substr (equals + 1));
            return value.empty() ? std::nullopt : std::optional<std::string> (value);
        }
    }
    return std::nullopt;
}

std::vector<DesktopApplication> findDesktopApplications (const std::vector<fs::path>& folders)
{
    std::vector<DesktopApplication> found;
    std::set<std::string> ids;
    for (const auto& folder : folders)
    {
        std::vector<DesktopApplication> inFolder;
        std::error_code error;
        for (fs::recursive_directory_iterator it (folder, error), end; ! error && it != end; it.increment (error))
        {
            if (it->path().extension() != ".desktop" || ! it->is_regular_file (error))
                continue;
            // The id is the path below the folder, without the extension and with dashes for
            // slashes: "kde/viewer.desktop" becomes "kde-viewer".
            auto relative = it->path().lexically_relative (folder).string();
            relative.resize (relative.size() - std::string (".desktop").size());
            std::replace (relative.begin(), relative.end(), '/', '-');
            const auto exec = readDesktopEntryValue (it->path(), "Exec").value_or ("");
            // "/usr/bin/gimp-2.10 %U" gives "gimp-2.10", the form findGimp() compares with.
            // Without an Exec value program is empty.
            const auto program = fs::path (exec.substr (0, exec.find_first_of (" \t"))).filename().string();
            inFolder.push_back ({ relative, readDesktopEntryName (it->path()).value_or (""), it->path(), program });
        }
        // Directory order is unspecified, so sorting fixes the winner when two paths share an id:
        // "a/b.desktop" and "a-b.desktop" are both "a-b", and the first sorts ahead.
        std::sort (inFolder.begin(), inFolder.end(),
                   [] (const DesktopApplication& a, const DesktopApplication& b) { return a.path < b.path; });
        for (auto& application : inFolder)
            if (ids.insert (application.id).second)
                found.push_back (std::move (application));
    }
    return found;
}

// A matching name is enough, whatever the id's length; a match through the id needs at least four
// characters. The excluded id overrides both.
bool acceptsHost (const std::string& name, const std::string& id)
{
    const bool idLongEnough = id.size() >= 4;
    const bool elementsOrganizer = idLongEnough && containsIgnoringCase (id, "com.adobe.pse");
    if (containsIgnoringCase (name, "Photoshop") || containsIgnoringCase (name, "Lightroom"))
        return ! elementsOrganizer;
    return idLongEnough && (containsIgnoringCase (id, "Photoshop") || containsIgnoringCase (id, "Lightroom"))
           && ! elementsOrganizer;
}

std::vector<HostDestination> destinationsFrom (const std::vector<DesktopApplication>& applications)
{
    std::vector<HostDestination> destinations;
    // Shared by both loops, so a desktop file already listed by the first is not listed again by
    // the second.
    std::set<std::string> paths;
    for (const auto& application : applications)
        if (acceptsHost (application.name, application.id) && paths.insert (application.path.string()).second)
            destinations.push_back ({ application.name.empty() ? application.id : application.name, application.path.string() });

    for (const auto& id : searchedIds)
        for (const auto& application : applications)
            if (application.id == id && application.path.string().size() >= 4
                && paths.insert (application.path.string()).second)
                destinations.push_back ({ application.path.stem().string(), application.path.string() });
    return destinations;
}
std::optional<HostDestination> findGimp (const std::vector<DesktopApplication>& applications, const char* pathVariable)
{
    constexpr const char* program = "gimp-2.10";
    for (const auto& application : applications)
        if (application.program == program)
            return HostDestination { gimpName, application.path.string() };

    // Reached only when no desktop entry starts the program; the path returned is then the
    // executable itself, not a desktop file. A null or empty PATH gives one empty piece, whose
    // candidate is relative and is refused.
    const std::string path = pathVariable != nullptr ? pathVariable : "";
    size_t start = 0;
    while (start <= path.size())
    {
        const auto end = std::min (path.find (':', start), path.size());
        const fs::path candidate = fs::path (path.substr (start, end - start)) / program;
        std::error_code error;
        if (candidate.is_absolute() && fs::is_regular_file (candidate, error) && ::access (candidate.c_str(), X_OK) == 0)
            return HostDestination { gimpName, candidate.string() };
        start = end + 1;
    }
    return std::nullopt;
}

bool isGimpInstalled()
{
    // Searches the folders afresh on each call; nothing is cached.
    return findGimp (findDesktopApplications (applicationFolders()), std::getenv ("PATH")).has_value();
}
} // namespace quillet::installer::hostDiscovery
