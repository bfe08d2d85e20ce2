/*
 * Copies, links, removes and measures file trees for the installation; the operations that change
 * files return 0 or an errno value. copyFilesTo and makeAlias build the new item in a hidden
 * sibling of the target, prepared by prepareStaging, and only then move it into place, so a
 * failure while copying leaves the existing target as it was. The sibling shares the target's
 * folder so that the final rename normally stays on one file system. If building or moving fails,
 * the sibling is removed before the error is returned.
 */
#include "installer/InstallFileOps.h"

#include "platform/PathExchange.h"

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace quillet::installer::fileOps
{
namespace
{
    constexpr auto folderAndProgramMode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                          | fs::perms::others_read | fs::perms::others_exec;
    constexpr auto plainFileMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                   | fs::perms::others_read;
    constexpr auto anyExecute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

    int errorOf (const std::error_code& error) { return error ? (error.value() != 0 ? error.value() : EIO) : 0; }

    fs::perms folderPerms (NewFolderMode mode)
    {
        return mode == NewFolderMode::shared ? folderAndProgramMode : fs::perms::owner_all;
    }

    // Looks at the path itself, so a dangling link counts as present.
    bool pathExists (const fs::path& path)
    {
        std::error_code error;
        return fs::symlink_status (path, error).type() != fs::file_type::not_found && ! error;
    }

    /** Copies one entry of a tree into a fresh location below the hidden sibling. */
    int copyEntry (const fs::path& source, const fs::path& target)
    {
        std::error_code error;
        const auto status = fs::symlink_status (source, error);
        if (error)
            return errorOf (error);

        switch (status.type())
        {
            case fs::file_type::symlink:
            {
                // The link's text is copied unchanged, so a relative link within the tree points
                // into the copy.
                const auto pointsTo = fs::read_symlink (source, error);
                if (! error)
                    fs::create_symlink (pointsTo, target, error);
                return errorOf (error);
            }
            case fs::file_type::regular:
            {
                fs::copy_file (source, target, fs::copy_options::none, error);
                if (! error)
                {
                    // Modes are reduced to two: 0700 becomes 0755 and 0600 becomes 0644. Setting
                    // them explicitly keeps the umask out of the result.
                    const bool program = (status.permissions() & anyExecute) != fs::perms::none;
                    fs::permissions (target, program ? folderAndProgramMode : plainFileMode,
                                     fs::perm_options::replace, error);
                }
                return errorOf (error);
            }
            case fs::file_type::directory:
            {
                fs::create_directory (target, error);
                if (! error)
                    fs::permissions (target, folderAndProgramMode, fs::perm_options::replace, error);
                if (error)
                    return errorOf (error);
                // Stops at the first child that fails; the partial tree stays for copyFilesTo to
                // remove.
                fs::directory_iterator entries (source, error), end;
                for (; ! error && entries != end; entries.increment (error))
                    if (const int failed = copyEntry (entries->path(), target / entries->path().filename()))
                        return failed;
                return errorOf (error);
            }
            default:
                // Devices, pipes and sockets do not belong in an installed program.
                return EPERM;
        }
    }

    /** Puts staged in target's place. With nothing at target a rename does it;
        otherwise the two are swapped in one step and the old copy, now at
        staged, is removed. */
    int swapIn (const fs::path& staged, const fs::path& target)
    {
        std::error_code error;
        if (! pathExists (target))
        {
            fs::rename (staged, target, error);
            return errorOf (error);
        }

        int failed = platform::exchangePaths (staged.string(), target.string());
        if (failed == EINVAL || failed == ENOSYS)
        {
            // A file system without the swap: move the old copy aside, put the
            // new one in, and put the old one back if that fails.
            const auto old = stagingSibling (target, "old");
            // A leftover "old" copy could block the rename; an error here is overwritten by the
            // rename's own result.
            fs::remove_all (old, error);
            fs::rename (target, old, error);
            if (error)
                return errorOf (error);
            fs::rename (staged, target, error);
            if (error)
            {
                // A separate code keeps the restore attempt from overwriting the error that is
                // returned.
                std::error_code ignored;
                fs::rename (old, target, ignored);
                return errorOf (error);
            }
            fs::remove_all (old, error);
            return 0;
        }
        if (failed != 0)
            return failed;
        // The new copy is already in place, so failing to delete the old one still counts as
        // success; prepareStaging clears the remains next time.
        fs::remove_all (staged, error);
        return 0;
    }
    /** The target's folder exists and nothing is in the hidden sibling's way:
        a copy left by an interrupted run is ours to replace. */
    int prepareStaging (const fs::path& target, const fs::path& staged, NewFolderMode parentMode)
    {
        // A path ending in a slash has no file name to build the sibling from.
        if (target.filename().empty())
            return EINVAL;
        if (const int failed = createDir (target.parent_path(), parentMode))
            return failed;
        return removeDir (staged);
    }
} // namespace

// For "/opt/Nuvora" and "new" this gives "/opt/.Nuvora.quillet-new".
fs::path stagingSibling (const fs::path& target, const std::string& purpose)
{
    return target.parent_path() / ("." + target.filename().string() + ".quillet-" + purpose);
}

// Creates missing parents first by calling itself. Only folders made here get the mode; existing
// ones keep theirs, and a link to a folder is accepted.
int createDir (const fs::path& folder, NewFolderMode mode)
{
    std::error_code error;
    if (fs::is_directory (folder, error))
        return 0;
    if (pathExists (folder))
        return ENOTDIR;
    const auto parent = folder.parent_path();
    // The root is its own parent and a one-part relative path has an empty one; both end the
    // recursion.
    if (! parent.empty() && parent != folder)
        if (const int failed = createDir (parent, mode))
            return failed;
    fs::create_directory (folder, error);
    if (! error)
        fs::permissions (folder, folderPerms (mode), fs::perm_options::replace, error);
    return errorOf (error);
}

int removeDir (const fs::path& target)
{
    std::error_code error;
    fs::remove_all (target, error);
    return error && error.value() != ENOENT ? errorOf (error) : 0;
}

int copyFilesTo (const fs::path& source, const fs::path& target, NewFolderMode parentMode)
{
    const auto staged = stagingSibling (target, "new");
    if (const int failed = prepareStaging (target, staged, parentMode))
        return failed;

    int failed = copyEntry (source, staged);
    if (failed == 0)
        failed = swapIn (staged, target);
    if (failed != 0)
        removeDir (staged);
    return failed;
}

int makeAlias (const fs::path& source, const fs::path& linkPath, NewFolderMode parentMode)
{
    std::error_code error;
    // Refuses to replace a real folder, while a link to a folder is not caught here and gets
    // replaced.
    if (fs::symlink_status (linkPath, error).type() == fs::file_type::directory)
        return EISDIR;
    const auto staged = stagingSibling (linkPath, "new");
    if (const int failed = prepareStaging (linkPath, staged, parentMode))
        return failed;
    // A source "/opt/Nuvora/app" linked from "/usr/bin/app" is stored as "../../opt/Nuvora/app".
    // staged lies in the same folder as linkPath, so the text stays right after the rename.
    fs::create_symlink (source.lexically_relative (linkPath.parent_path()), staged, error);
    if (! error)
        fs::rename (staged, linkPath, error); // replaces a file or link in one step
    if (error)
        removeDir (staged);
    return errorOf (error);
}

TreeSize measureTree (const fs::path& root)
{
    TreeSize size;
    std::error_code error;
    const auto status = fs::symlink_status (root, error);
    if (error || status.type() == fs::file_type::not_found)
        return size;
    ++size.entries;
    if (status.type() == fs::file_type::regular)
        size.bytes += fs::file_size (root, error);
    if (status.type() != fs::file_type::directory)
        return size;
    // A folder holding files of 100 and 50 bytes and one link adds 4 entries, itself included, and
    // 150 bytes. An error ends the walk with the totals so far.
    for (fs::recursive_directory_iterator it (root, error), end; ! error && it != end; it.increment (error))
    {
        ++size.entries;
        // is_regular_file follows links, so without this the bytes of a link's target would be
        // counted.
        if (it->is_symlink (error))
            continue;
        if (it->is_regular_file (error))
            size.bytes += it->file_size (error);
    }
    return size;
}
} // namespace quillet::installer::fileOps
