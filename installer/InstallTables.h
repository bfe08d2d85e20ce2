#pragma once

#include <array>
#include <string>

namespace quillet::installer
{
/** The installer's fixed locations, written as the macOS locations they were
    made for; InstallTargetMap turns each into this system's path. */
namespace installTables
{
    struct HostPluginFolder
    {
        const char* hostFolder;
        const char* pluginFolder;
    };

    /** Affinity Photo's folders: when the host folder exists, the plug-ins go
        into its plug-in folder. */
    extern const std::array<HostPluginFolder, 4> affinityPluginFolders;

    /** Per-version Photoshop and Elements plug-in folders whose earlier copies
        are removed, in this order. */
    extern const std::array<const char*, 23> retiredPluginFolders;

    /** Versions without the shared folder: when the application folder exists,
        the plug-ins are installed into the plug-in folder. */
    extern const std::array<HostPluginFolder, 17> perVersionPluginFolders;

    extern const char* const applicationsFolder;        // "/Applications/"
    extern const char* const lightroomPresetsFolder;    // Lightroom's external-editor presets
    extern const char* const sharedPluginParentFolder;  // "/Library/Application Support/Adobe/Plug-Ins/CC/"
    extern const char* const sharedPluginFolder;        // ".../CC/Nuvora_Plugins"

    /** GIMP 2.10's profile below the user's settings folder. */
    extern const char* const gimpProfileFolder;  // "GIMP/2.10"

    /** Where the plug-in of an earlier program layout lived; its last
        component names the old copy removed from the shared folder. */
    std::string getAppInstalledPluginPath();
} // namespace installTables

/** Names inside the installer's bundle folder "Quillet". */
namespace bundleNames
{
    constexpr const char* application = "Nuvora-App";
    constexpr const char* plugins = "Nuvora";
    constexpr const char* lightroomPresets = "Nuvora-Lightroom";
    /** The GIMP plug-in folder(s), each copied into GIMP's plug-in folder. */
    constexpr const char* gimpPlugins = "Nuvora-GIMP";
    constexpr const char* licence = "softwarelicenseagreement";
    constexpr const char* bundleFolder = "Quillet";
    /** Desktop-entry id and icon name of the installed program. */
    constexpr const char* desktopEntryId = "com.nuvorasoftware.quilletart";
} // namespace bundleNames
} // namespace quillet::installer
