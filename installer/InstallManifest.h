#pragma once

#include "installer/InstallReport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quillet::installer
{
/** What one scope's installs wrote, so that an uninstall removes exactly that.
    It lives in the program's data folder of its scope:

    system: <system root>/usr/local/share/quillet-art/install-manifest
    user:   <user data>/Quillet Art/install-manifest

    One entry a line, "<kind> <absolute path>", in the order written: "file"
    (a copied file or tree, or a link) and "folder" (a folder the install
    created, removed only when it is empty again). A rerun adds to the entries
    of the runs before, so what an earlier run wrote is still known. */
class InstallManifest
{
public:
    struct Entry
    {
        enum class Kind { file, folder };
        Kind kind = Kind::file;
        std::filesystem::path path;

        bool operator== (const Entry& other) const { return kind == other.kind && path == other.path; }
    };

    static std::filesystem::path locationFor (TargetScope scope, const InstallRoots& roots);

    /** The entries recorded at location; empty when there is none. Lines of
        another shape, relative paths and paths with ".." are skipped. */
    static InstallManifest read (const std::filesystem::path& location);

    /** Adds an entry unless it is there already. */
    void add (Entry entry);
    /** Records what a successful item wrote. folderExisted tells whether a
        created folder was there before the item ran. */
    void addItem (const InstallItem& item, bool folderExisted);

    /** Writes beside the location and renames; answers 0 or an errno value.
        The manifest's own folder is created (and recorded) when missing. */
    int write (const std::filesystem::path& location, TargetScope scope);

    const std::vector<Entry>& entries() const { return recorded; }

private:
    std::vector<Entry> recorded;
};

/** Runs one scope's items and adds what each successful one wrote (and the
    folders made on its way) to that scope's manifest, which is written at the
    end, also after failures. Answers the number of failures. */
int runRecordedInstall (TargetScope scope, const std::vector<InstallItem>& items, const InstallRoots& roots,
                        const InstallEventSink& sink);

/** Removes what the manifest of one scope records, newest first, reporting each
    removal as an item; then the manifest itself and its folder when empty.
    Answers the number of failures. No manifest is no failure: nothing is
    installed. */
int runUninstallPart (TargetScope scope, const InstallRoots& roots, const InstallEventSink& sink);
} // namespace quillet::installer
