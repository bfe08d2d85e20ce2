#pragma once

#include <filesystem>
#include <string>

namespace quillet::installer
{
/** The file commands of the installer, on std::filesystem. Each answers 0 on
    success or an errno value. Links are copied as links and never followed.

    Modes are set, not copied: inside an installed tree, folders and programs
    (files with any execute bit) get 0755 and other files 0644, so that a
    loosely unpacked bundle cannot install files that anyone may replace. */
namespace fileOps
{
    /** Mode of folders that createDir makes on the way to a target: 0755 for
        system targets, 0700 for folders in the user's own data folder. */
    enum class NewFolderMode { shared, privateToUser };

    /** Installs a copy of source (file, link or folder tree) at target. The
        copy is made in a hidden sibling first and swapped in by rename; the old
        copy is removed last. On failure the old target is left as it was and
        the hidden copy is removed. Missing parent folders are created. */
    int copyFilesTo (const std::filesystem::path& source, const std::filesystem::path& target,
                     NewFolderMode parentMode);

    /** Creates the folder and any missing parents (each new one with the given
        mode). A link to a folder counts as the folder; anything else in the way fails. */
    int createDir (const std::filesystem::path& folder, NewFolderMode mode);

    /** Removes target (a link itself, never what it points to); a missing
        target is not an error. */
    int removeDir (const std::filesystem::path& target);

    /** Makes linkPath a symbolic link to source, written relative to the
        link's folder so that it holds under any install root. Replaces an
        existing link or file in one step; refuses to replace a folder. */
    int makeAlias (const std::filesystem::path& source, const std::filesystem::path& linkPath,
                   NewFolderMode parentMode);

    /** The hidden sibling names used while swapping: ".<name>.quillet-new" and
        ".<name>.quillet-old". */
    std::filesystem::path stagingSibling (const std::filesystem::path& target, const std::string& purpose);

    /** Total regular-file bytes and entry count of a tree (links not followed). */
    struct TreeSize
    {
        uint64_t entries = 0;
        uint64_t bytes = 0;
    };
    TreeSize measureTree (const std::filesystem::path& root);
} // namespace fileOps
} // namespace quillet::installer
