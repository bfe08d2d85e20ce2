/*
 * Works out the ordered list of copies, links, folders and removals that installs one scope, and
 * carries out single items from that list. Building reads the bundle and the disk but changes
 * nothing; each target comes from a folder table or a scope root, and a table folder that the
 * target map gives no path for is skipped. A last pass drops removals that a later copy makes
 * needless. Each item carries its scope, so performing it needs nothing from the builder.
 */
#include "installer/InstallPlan.h"

#include "installer/HostDiscovery.h"
#include "installer/InstallFileOps.h"
#include "installer/InstallTables.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace quillet::installer
{
namespace
{
    // Judges the link itself, so a plug-in entry that is a broken link is still found and planned
    // for removal.
    bool pathExists (const fs::path& path)
    {
        std::error_code error;
        return fs::symlink_status (path, error).type() != fs::file_type::not_found && ! error;
    }

    // Follows links, unlike pathExists: a host folder reached through a link counts, and a broken
    // link does not.
    bool isFolder (const fs::path& path)
    {
        std::error_code error;
        return fs::is_directory (path, error);
    }

    /** Width and height of a PNG from its header; 0 × 0 when it is no PNG. */
    std::pair<uint32_t, uint32_t> pngSize (const fs::path& file)
    {
        std::ifstream in (file, std::ios::binary);
        // These 24 bytes are the 8-byte signature, the first chunk's length (8 to 11) and type (12
        // to 15), then the width at 16 and the height at 20. A shorter file fails the read and
        // gives 0 × 0.
        std::array<unsigned char, 24> header {};
        if (! in.read (reinterpret_cast<char*> (header.data()), (std::streamsize) header.size()))
            return { 0, 0 };
        static constexpr unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        if (! std::equal (std::begin (signature), std::end (signature), header.begin())
            || std::string (header.begin() + 12, header.begin() + 16) != "IHDR")
            return { 0, 0 };
        // Bytes 0, 0, 1, 0 give 256. The casts come before the shifts because a byte of 0x80 or
        // more shifted by 24 would overflow a signed int.
        auto bigEndian = [&header] (size_t at) {
            return (uint32_t) header[at] << 24 | (uint32_t) header[at + 1] << 16 | (uint32_t) header[at + 2] << 8 | header[at + 3];
        };
        return { bigEndian (16), bigEndian (20) };
    }

    // Serves for one build: the bundle and map are held by reference and must outlive it, and
    // build() moves the list out.
    class PlanBuilder
    {
    public:
        PlanBuilder (TargetScope scope, const InstallBundle& bundle, const InstallTargetMap& map)
            : scope (scope), bundle (bundle), map (map) {}

        std::vector<InstallItem> build()
        {
            if (scope == TargetScope::system)
            {
                copyAppFiles();
                makeSharedAndPerVersionPluginCopies();
            }
            else
            {
                copyLightroomFiles();
                makeAffinityPluginCopies();
                copyGimpPlugin();
            }
            // Must run after all the steps above, since a removal can be matched only with copies
            // already in the list.
            dropRemovalsReplacedLater();
            return std::move (items);
        }

    private:
        void add (InstallItem::Action action, const fs::path& source, const fs::path& target)
        {
            items.push_back ({ action, source, target, scope });
        }

        void copyAppFiles()
        {
            // The map decides whether an entry has a target in this scope; without one, neither
            // the copy nor its links are planned.
            for (const auto& item : bundle.visibleItems (bundleNames::application))
                if (const auto target = map.map (installTables::applicationsFolder + item.filename().string()))
                {
                    add (InstallItem::Action::copy, item, *target);
                    // The links are queued after the copy, so the files they point to are in place
                    // when they are made.
                    linkProgramEntryAndIcons (item, *target);
                }
        }

        /** The program on the command path, its desktop entry and its icons
            where the desktop finds them. */
        void linkProgramEntryAndIcons (const fs::path& appFolder, const fs::path& installed)
        {
            // A top-level entry that is a plain file is only copied; there is nothing inside it to
            // link.
            if (! isFolder (appFolder))
                return;
            const auto name = appFolder.filename().string();
            std::error_code error;
            // The program is the file named like its folder: for a folder "X" it is X/X, linked as
            // usr/local/bin/X. The tests look at the copy in the bundle, as the installed one may
            // not exist yet, while the link points to the installed path.
            const auto program = appFolder / name;
            if (fs::is_regular_file (program, error)
                && (fs::status (program, error).permissions() & fs::perms::owner_exec) != fs::perms::none)
                add (InstallItem::Action::link, installed / name, map.systemPath ("usr/local/bin") / name);

            std::vector<fs::path> files;
            // The error-code forms keep an unreadable folder from throwing; the listing then
            // simply ends early.
            for (fs::directory_iterator it (appFolder, error), end; ! error && it != end; it.increment (error))
                files.push_back (it->path());
            // Directory order is unspecified, so sorting makes the same bundle give the same plan
            // each time.
            std::sort (files.begin(), files.end());

            for (const auto& file : files)
            {
                const auto fileName = file.filename().string();
                const auto extension = file.extension().string();
                if (fileName.empty() || fileName[0] == '.' || ! fs::is_regular_file (file, error))
                    continue;
                if (extension == ".desktop")
                    add (InstallItem::Action::link, installed / fileName,
                         map.systemPath ("usr/local/share/applications") / fileName);
                else if (extension == ".svg")
                    add (InstallItem::Action::link, installed / fileName,
                         map.systemPath ("usr/local/share/icons/hicolor/scalable/apps") / fileName);
                else if (extension == ".png")
                {
                    // The icon's folder follows from its real pixel size, not its name: a 256 ×
                    // 256 file is linked under hicolor/256x256/apps. Files that are not PNGs, are
                    // not square or exceed 4096 pixels get no link but are still installed with
                    // the application folder.
                    const auto [width, height] = pngSize (file);
                    if (width > 0 && width == height && width <= 4096)
                        add (InstallItem::Action::link, installed / fileName,
                             map.systemPath ("usr/local/share/icons/hicolor/" + std::to_string (width) + "x"
                                             + std::to_string (height) + "/apps")
                                 / fileName);
                }
            }
        }

        void copyLightroomFiles()
        {
            // No presets to give, no Adobe folders in the user's data folder.
            const auto presets = bundle.visibleItems (bundleNames::lightroomPresets);
            // Both conditions are checked before anything is queued, so an absent target or an
            // empty preset folder leaves no empty folder behind.
            const auto target = map.map (installTables::lightroomPresetsFolder);
            if (! target || presets.empty())
                return;
            add (InstallItem::Action::createFolder, {}, *target);
            for (const auto& item : presets)
                add (InstallItem::Action::copy, item, *target / item.filename());
        }

        /** A plug-in folder is made only when there are plug-ins to put in it. */
        void copyPlugins (const fs::path& destination)
        {
            const auto plugins = bundle.visibleItems (bundleNames::plugins);
            if (plugins.empty())
                return;
            add (InstallItem::Action::createFolder, {}, destination);
            // Targets keep the names used in the bundle, which is what lets deletePluginsAtPath
            // and dropRemovalsReplacedLater match them later.
            for (const auto& item : plugins)
                add (InstallItem::Action::copy, item, destination / item.filename());
        }

        // Deletes nothing itself: it queues a removal for each plug-in name of the bundle found in
        // the folder at planning time. Other files there are left alone.
        void deletePluginsAtPath (const fs::path& folder)
        {
            for (const auto& item : bundle.visibleItems (bundleNames::plugins))
                if (pathExists (folder / item.filename()))
                    add (InstallItem::Action::remove, {}, folder / item.filename());
        }

        void makeAffinityPluginCopies()
        {
            for (const auto& pair : installTables::affinityPluginFolders)
            {
                const auto host = map.map (pair.hostFolder);
                const auto plugins = map.map (pair.pluginFolder);
                // Plug-ins go only where the host's own folder exists, so no folders are made for
                // a host that is absent.
                if (host && plugins && isFolder (*host))
                {
                    // These removals have the same targets as the copies queued next, so the final
                    // pass drops them and the copies replace the old plug-ins in place.
                    deletePluginsAtPath (*plugins);
                    copyPlugins (*plugins);
                }
            }
        }

        /** Into the user's GIMP 2.10 plug-in folder, when GIMP is installed and
            the user's profile exists. Without a profile GIMP's first start
            makes it, and a profile folder holding only plug-ins would make GIMP
            skip that; GIMP then finds the plug-in in its system folder when the
            package put it there. */
        void copyGimpPlugin()
        {
            const auto plugins = bundle.visibleItems (bundleNames::gimpPlugins);
            const auto& configHome = map.roots().userConfigHome;
            // The GIMP search comes last because it reads the user's desktop entries; the cheaper
            // tests can settle the matter first.
            if (plugins.empty() || configHome.empty() || ! hostDiscovery::isGimpInstalled())
                return;
            const auto profile = configHome / installTables::gimpProfileFolder;
            if (! isFolder (profile))
                return;
            add (InstallItem::Action::createFolder, {}, profile / "plug-ins");
            for (const auto& item : plugins)
                add (InstallItem::Action::copy, item, profile / "plug-ins" / item.filename());
        }

        void makeSharedAndPerVersionPluginCopies()
        {
            const auto sharedParent = map.map (installTables::sharedPluginParentFolder);
            const auto oldPlugin = fs::path (installTables::getAppInstalledPluginPath()).filename();
            // The old plug-in is looked up by its file name alone, directly in the parent of the
            // shared folder, and is queued for removal only if present.
            if (sharedParent && pathExists (*sharedParent / oldPlugin))
                add (InstallItem::Action::remove, {}, *sharedParent / oldPlugin);
            if (sharedParent)
                deletePluginsAtPath (*sharedParent);
            if (const auto shared = map.map (installTables::sharedPluginFolder))
                copyPlugins (*shared);

            // These folders get removals and no copies, so plug-ins found there are cleared out
            // rather than refreshed, unless another step copies to the same path.
            for (const auto* folder : installTables::retiredPluginFolders)
                if (const auto local = map.map (folder))
                    deletePluginsAtPath (*local);

            for (const auto& pair : installTables::perVersionPluginFolders)
            {
                const auto application = map.map (pair.hostFolder);
                const auto plugins = map.map (pair.pluginFolder);
                if (application && plugins && isFolder (*application))
                    copyPlugins (*plugins);
            }
        }

        // copyFilesTo leaves the old target alone until the new copy is ready, and an earlier
        // removal would defeat that if the copy then failed. For example, remove A, copy A, remove
        // B becomes copy A, remove B. Only a later copy to the very same path counts; links and
        // created folders do not.
        void dropRemovalsReplacedLater()
        {
            for (size_t i = 0; i < items.size();)
            {
                const auto& candidate = items[i];
                const bool replacedLater = candidate.action == InstallItem::Action::remove
                    && std::any_of (items.begin() + (long) i + 1, items.end(), [&candidate] (const InstallItem& later) {
                           return later.action == InstallItem::Action::copy && later.target == candidate.target;
                       });
                // After an erase the next item has moved into slot i, so i stays put. The
                // candidate reference is no longer valid then and must not be used.
                if (replacedLater)
                    items.erase (items.begin() + (long) i);
                else
                    ++i;
            }
        }

        TargetScope scope;
        const InstallBundle& bundle;
        const InstallTargetMap& map;
        std::vector<InstallItem> items;
    };

    fileOps::NewFolderMode folderModeFor (TargetScope scope)
    {
        return scope == TargetScope::system ? fileOps::NewFolderMode::shared : fileOps::NewFolderMode::privateToUser;
    }
} // namespace

std::string InstallItem::describe() const
{
    switch (action)
    {
        case Action::copy: return "copy " + target.string();
        case Action::remove: return "remove " + target.string();
        case Action::createFolder: return "create " + target.string();
        case Action::link: return "link " + target.string();
    }
    return target.string();
}

int InstallItem::perform() const
{
    // Only copy and link use source; it is empty for the other two. The scope sets the mode of
    // newly made parent folders, which removal does not need.
    switch (action)
    {
        case Action::copy: return fileOps::copyFilesTo (source, target, folderModeFor (scope));
        case Action::remove: return fileOps::removeDir (target);
        case Action::createFolder: return fileOps::createDir (target, folderModeFor (scope));
        case Action::link: return fileOps::makeAlias (source, target, folderModeFor (scope));
    }
    return 0;
}

// The plan reflects the disk as it was during this call: hosts or plug-ins that appear later are
// not in it. The items own their paths, so the bundle and map may go once this returns.
std::vector<InstallItem> buildInstallPlan (TargetScope scope, const InstallBundle& bundle, const InstallTargetMap& map)
{
    return PlanBuilder (scope, bundle, map).build();
}
} // namespace quillet::installer
