/*
 * Finds out which programs are running by following the exe links under /proc, comparing file
 * names without their folders.
 */
#include "platform/ProcessLookup.h"

#include <cctype>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::platform::processes
{
namespace
{
std::optional<std::string> executableName (const std::string& processFolder)
{
    // readlink adds no terminating zero, so the string is built from the returned length.
    char target[PATH_MAX];
    const auto length = ::readlink ((processFolder + "/exe").c_str(), target, sizeof (target) - 1);
    // The link cannot always be read, for instance when the process has just ended.
    if (length <= 0)
        return std::nullopt;
    std::string path (target, (size_t) length);
    // A program replaced since it started is shown with this suffix.
    const std::string deleted = " (deleted)";
    // "/usr/bin/app (deleted)" is cut to "/usr/bin/app" and gives "app".
    if (path.size() > deleted.size() && path.compare (path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize (path.size() - deleted.size());
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}
} // namespace

std::optional<std::string> parentExecutableName()
{
    return executableName ("/proc/" + std::to_string (::getppid()));
}

bool isUserProgramRunning (const std::string& name)
{
    DIR* folder = ::opendir ("/proc");
    if (folder == nullptr)
        return false;
    bool found = false;
    while (auto* entry = ::readdir (folder))
    {
        if (! std::isdigit ((unsigned char) entry->d_name[0]))
            continue;
        const std::string processFolder = std::string ("/proc/") + entry->d_name;
        struct stat info {};
        // A process may end between readdir and stat; it is skipped, as are other users'
        // processes.
        if (::stat (processFolder.c_str(), &info) != 0 || info.st_uid != ::getuid())
            continue;
        // An empty optional never equals a name, so unreadable links do not match.
        if (executableName (processFolder) == name)
        {
            found = true;
            break;
        }
    }
    ::closedir (folder);
    return found;
}
} // namespace quillet::platform::processes
