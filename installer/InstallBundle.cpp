/*
 * Locates the payload folder next to the running program and lists what it holds, with file errors
 * showing as empty or false results instead of exceptions.
 */
#include "installer/InstallBundle.h"

#include "installer/InstallTables.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace quillet::installer
{
InstallBundle::InstallBundle (fs::path quilletFolder) : folder (std::move (quilletFolder)) {}

fs::path currentProgramPath()
{
    std::error_code error;
    // Linux keeps /proc/self/exe as a link to the running executable, so the result does not
    // depend on the current directory or argv.
    const auto path = fs::read_symlink ("/proc/self/exe", error);
    return error ? fs::path() : path;
}

InstallBundle InstallBundle::besideProgram()
{
    return InstallBundle (currentProgramPath().parent_path() / bundleNames::bundleFolder);
}

fs::path InstallBundle::getBundleFolder (const std::string& name) const
{
    return folder / name;
}

std::vector<fs::path> InstallBundle::visibleItems (const std::string& folderName) const
{
    std::vector<fs::path> items;
    std::error_code error;
    for (fs::directory_iterator it (getBundleFolder (folderName), error), end; ! error && it != end; it.increment (error))
    {
        const auto name = it->path().filename().string();
        if (! name.empty() && name[0] != '.')
            items.push_back (it->path());
    }
    // Directory order is unspecified; sorting gives the same order on each run.
    std::sort (items.begin(), items.end());
    return items;
}

bool InstallBundle::isUsable() const
{
    std::error_code error;
    return fs::is_directory (getBundleFolder (bundleNames::application), error);
}
} // namespace quillet::installer
