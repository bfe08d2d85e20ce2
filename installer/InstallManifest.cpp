/*
 * Keeps a text record of what an install wrote and plays it back in reverse to uninstall. An
 * install run loads the existing record, adds entries as items succeed, and replaces the file at
 * the end; an uninstall run loads it, removes the files, then the record itself, then the folders
 * that have become empty. The order of entries matters throughout, since outer folders are
 * recorded before the inner ones and must be removed after them.
 */
#include "installer/InstallManifest.h"

#include "installer/InstallFileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quillet::installer
{
namespace
{
    constexpr const char* fileWord = "file";
    constexpr const char* folderWord = "folder";
    constexpr const char* manifestName = "install-manifest";
    // An install writes a few dozen entries; anything far larger is not ours.
    constexpr std::uintmax_t largestManifestBytes = 4 * 1024 * 1024;

    // Does not follow links, so a link whose destination is gone still exists here. A path that
    // cannot be examined, for instance for lack of permission, counts as absent.
    bool pathExists (const fs::path& path)
    {
        std::error_code error;
        return fs::symlink_status (path, error).type() != fs::file_type::not_found && ! error;
    }

    // Compares whole path components, so a name such as "a..b" passes while "/a/../b" does not.
    bool climbs (const fs::path& path)
    {
        return std::any_of (path.begin(), path.end(), [] (const fs::path& part) { return part == ".."; });
    }

    /** The folders on the way to target that are not there yet, outermost first. */
    std::vector<fs::path> missingFoldersAbove (const fs::path& target)
    {
        std::vector<fs::path> missing;
        // Walks upwards and stops at the first folder that exists. For
        // /usr/local/share/quillet-art/install-manifest with /usr/local/share present, the result
        // is just /usr/local/share/quillet-art. The inner break ends the walk at a root, which is
        // its own parent.
        for (auto folder = target.parent_path(); ! folder.empty() && ! pathExists (folder); folder = folder.parent_path())
        {
            missing.push_back (folder);
            if (folder == folder.parent_path())
                break;
        }
        std::reverse (missing.begin(), missing.end());
        return missing;
    }

    // Continues after short writes and interrupted calls. A write that accepts nothing without an
    // error becomes EIO, as retrying it could loop forever.
    int writeAll (int descriptor, const std::string& text)
    {
        size_t done = 0;
        while (done < text.size())
        {
            const auto written = ::write (descriptor, text.data() + done, text.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : EIO;
            done += (size_t) written;
        }
        return 0;
    }

    fileOps::NewFolderMode folderModeFor (TargetScope scope)
    {
        return scope == TargetScope::system ? fileOps::NewFolderMode::shared : fileOps::NewFolderMode::privateToUser;
    }
} // namespace

// An empty root gives an empty location: read then finds no entries and write answers EINVAL, so
// nothing lands in a path relative to the working directory.
fs::path InstallManifest::locationFor (TargetScope scope, const InstallRoots& roots)
{
    if (scope == TargetScope::system)
        return roots.systemRoot.empty() ? fs::path() : roots.systemRoot / "usr/local/share/quillet-art" / manifestName;
    return roots.userDataHome.empty() ? fs::path() : roots.userDataHome / "Quillet Art" / manifestName;
}

InstallManifest InstallManifest::read (const fs::path& location)
{
    InstallManifest manifest;
    std::error_code error;
    // A missing file, or a folder at this path, sets the error and reads as an empty manifest.
    const auto size = fs::file_size (location, error);
    if (error || size > largestManifestBytes)
        return manifest;
    std::ifstream in (location);
    std::string line;
    while (std::getline (in, line))
    {
        // Only the first space separates the kind from the path, so a path such as
        // "/home/u/Quillet Art/x" keeps its own spaces.
        const auto space = line.find (' ');
        if (space == std::string::npos)
            continue;
        const auto word = line.substr (0, space);
        const fs::path path (line.substr (space + 1));
        // The test for ".." must come before lexically_normal below, which would fold "/a/../b"
        // into "/b" and hide it.
        if ((word != fileWord && word != folderWord) || ! path.is_absolute() || climbs (path))
            continue;
        manifest.add ({ word == fileWord ? Entry::Kind::file : Entry::Kind::folder, path.lexically_normal() });
    }
    return manifest;
}

// A repeated entry keeps its first position, so a rerun does not disturb the outer-before-inner
// order that the uninstall reverses.
void InstallManifest::add (Entry entry)
{
    if (std::find (recorded.begin(), recorded.end(), entry) == recorded.end())
        recorded.push_back (std::move (entry));
}

// Called only for items that succeeded. A folder that was already there is not added, but if an
// earlier run recorded it, that entry is still in the manifest that was read.
void InstallManifest::addItem (const InstallItem& item, bool folderExisted)
{
    switch (item.action)
    {
        case InstallItem::Action::copy:
        case InstallItem::Action::link: add ({ Entry::Kind::file, item.target }); break;
        case InstallItem::Action::createFolder:
            if (! folderExisted)
                add ({ Entry::Kind::folder, item.target });
            break;
        case InstallItem::Action::remove: break; // an earlier program's copy: not ours to bring back
    }
}

int InstallManifest::write (const fs::path& location, TargetScope scope)
{
    if (location.empty())
        return EINVAL;
    // This has to run before createDir, after which no folder would be missing and the manifest's
    // own folder would go unrecorded.
    for (const auto& folder : missingFoldersAbove (location))
        add ({ Entry::Kind::folder, folder });
    if (const int failed = fileOps::createDir (location.parent_path(), folderModeFor (scope)))
        return failed;

    std::string text;
    for (const auto& entry : recorded)
        text += std::string (entry.kind == Entry::Kind::file ? fileWord : folderWord) + " " + entry.path.string() + "\n";

    // The staged file sits in the same folder as the manifest, so the rename stays within one file
    // system and replaces the old manifest in one step.
    const auto staged = fileOps::stagingSibling (location, "new");
    const int descriptor = ::open (staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return errno;
    // The mode given to open is reduced by the umask and ignored for a file that already exists;
    // fchmod sets 0644 in both cases.
    int failed = ::fchmod (descriptor, 0644) == 0 ? writeAll (descriptor, text) : errno;
    // The data is flushed to disk before the rename, so that a crash does not leave the manifest's
    // name on unwritten contents.
    if (failed == 0 && ::fsync (descriptor) != 0)
        failed = errno;
    if (::close (descriptor) != 0 && failed == 0)
        failed = errno;
    if (failed == 0 && ::rename (staged.c_str(), location.c_str()) != 0)
        failed = errno;
    // failed already holds the first error, so whatever unlink does to errno cannot change the
    // answer.
    if (failed != 0)
        ::unlink (staged.c_str());
    return failed;
}

int runUninstallPart (TargetScope scope, const InstallRoots& roots, const InstallEventSink& sink)
{
    const auto location = InstallManifest::locationFor (scope, roots);
    const auto manifest = InstallManifest::read (location);
    std::vector<InstallManifest::Entry> files, folders;
    // Reversing gives newest first: with /a recorded before /a/b, /a/b is handled first and /a can
    // then be found empty.
    for (auto it = manifest.entries().rbegin(); it != manifest.entries().rend(); ++it)
        (it->kind == InstallManifest::Entry::Kind::file ? files : folders).push_back (*it);

    sink ({ InstallEvent::Kind::itemCount, (int) (files.size() + folders.size()), {} });
    int failures = 0;
    auto report = [&] (int error, const std::string& text) {
        if (error != 0)
            ++failures;
        sink ({ error != 0 ? InstallEvent::Kind::itemFailed : InstallEvent::Kind::itemDone, error,
                error != 0 ? text + " (" + std::generic_category().message (error) + ")" : text });
    };

    for (const auto& entry : files)
        report (fileOps::removeDir (entry.path), "remove " + entry.path.string());

    // The folders go last, after the manifest that sits in one of them; a
    // folder that holds anything not ours stays.
    int manifestError = 0;
    // The manifest must go before the folder loop, or the folder that holds it would never be
    // empty. A manifest that is already absent is not a failure.
    if (::unlink (location.c_str()) != 0 && errno != ENOENT)
        manifestError = errno;
    for (const auto& entry : folders)
    {
        std::error_code error;
        // symlink_status keeps a link to a folder from counting as the folder. fs::remove takes a
        // single empty folder and not a tree, so a file that appears after the emptiness test is
        // not lost with it.
        if (fs::is_directory (fs::symlink_status (entry.path, error)) && fs::is_empty (entry.path, error))
            fs::remove (entry.path, error);
        // The text comes from looking at the disk again, and the error is always 0: a folder that
        // stays is reported as kept, not as a failure.
        report (0, (pathExists (entry.path) ? "keep " : "remove ") + entry.path.string());
    }
    if (manifestError != 0)
        report (manifestError, "remove " + location.string());
    sink ({ InstallEvent::Kind::finished, failures, {} });
    return failures;
}

int runRecordedInstall (TargetScope scope, const std::vector<InstallItem>& items, const InstallRoots& roots,
                         const InstallEventSink& sink)
{
    const auto location = InstallManifest::locationFor (scope, roots);
    auto manifest = InstallManifest::read (location);
    // The outer lambda notes which folders and target are present before the item runs; the
    // closure it returns adds the entries afterwards. Once the item has run, new and old folders
    // could no longer be told apart. The closure holds item by reference, so the item must outlive
    // it.
    int failures = runInstallItems (items, sink, [&manifest] (const InstallItem& item) {
        auto created = missingFoldersAbove (item.target);
        const bool existed = pathExists (item.target);
        return [&manifest, &item, created = std::move (created), existed] {
            // Parents are added ahead of the item's own entry, so a reversed pass reaches the
            // item's folder first.
            for (const auto& folder : created)
                manifest.add ({ InstallManifest::Entry::Kind::folder, folder });
            manifest.addItem (item, existed);
        };
    });
    // Written also after failures: what did install must be removable. A run
    // that wrote nothing leaves no manifest either.
    if (manifest.entries().empty() && ! pathExists (location))
        return failures;
    // Without a manifest an uninstall would not know these files, so failing to write it counts as
    // a failure like any item.
    if (const int error = manifest.write (location, scope))
    {
        ++failures;
        sink ({ InstallEvent::Kind::itemFailed, error,
                "write " + location.string() + " (" + std::generic_category().message (error) + ")" });
    }
    return failures;
}
} // namespace quillet::installer
