#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillet::installer
{
/** The installer's payload: the folder "Quillet" holding "Nuvora-App",
    "Nuvora", "Nuvora-Lightroom" and "softwarelicenseagreement". */
class InstallBundle
{
public:
    explicit InstallBundle (std::filesystem::path quilletFolder);

    /** "Quillet" beside the running program (/proc/self/exe). */
    static InstallBundle besideProgram();

    /** The path of resource name in the bundle. */
    std::filesystem::path getBundleFolder (const std::string& name) const;

    /** The top-level entries of a bundle folder whose names do not begin with
        ".", sorted by name; empty when the folder is missing. */
    std::vector<std::filesystem::path> visibleItems (const std::string& folderName) const;

    /** Whether the folder holds the application folder at least. */
    bool isUsable() const;

    const std::filesystem::path& root() const { return folder; }

private:
    std::filesystem::path folder;
};

/** The running program's own path. */
std::filesystem::path currentProgramPath();
} // namespace quillet::installer
