// The one translation of the installer's macOS locations.
#include "installer/InstallTables.h"
#include "installer/InstallTargetMap.h"

#include <gtest/gtest.h>

using quillet::installer::InstallRoots;
using quillet::installer::InstallTargetMap;
using quillet::installer::TargetScope;

namespace
{
// The two roots differ, /R for the system and /H for the user, so a mapped path shows which of
// them it was built from. The user root goes through dataHomeBelow, which makes /H into the
// /H/.local/share that the cases below expect.
InstallTargetMap testMap()
{
    InstallRoots roots;
    roots.systemRoot = "/R";
    roots.userDataHome = InstallRoots::dataHomeBelow ("/H");
    return InstallTargetMap (roots);
}
} // namespace

TEST (InstallTargetMapTest, MapsEveryKindOfLocation)
{
    // Four prefixes are translated: /Applications becomes opt, /Library/Application Support
    // becomes usr/local/share, and the same folder below ~ becomes the user's data home.
    // ~/Library/Containers also lands in the data home, with the container's name kept as the
    // first folder. A trailing slash is dropped, so "/Applications/" gives "/R/opt".
    const struct
    {
        const char* macPath;
        const char* expected;
        TargetScope scope;
    } cases[] = {
        { "/Applications/quillet-art", "/R/opt/quillet-art", TargetScope::system },
        { "/Applications/Adobe Photoshop CS6/Plug-ins/Nuvora/", "/R/opt/Adobe Photoshop CS6/Plug-ins/Nuvora", TargetScope::system },
        { "/Applications/", "/R/opt", TargetScope::system },
        { "/Library/Application Support/Adobe/Plug-Ins/CC/Nuvora_Plugins",
          "/R/usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins", TargetScope::system },
        { "~/Library/Application Support/Adobe/Lightroom/External Editor Presets/",
          "/H/.local/share/Adobe/Lightroom/External Editor Presets", TargetScope::user },
        { "~/Library/Application Support/Affinity Photo 2/Plugins/Nuvora/",
          "/H/.local/share/Affinity Photo 2/Plugins/Nuvora", TargetScope::user },
        { "~/Library/Containers/com.seriflabs.affinityphoto/Data/Library/Application Support/Plugins/Nuvora/",
          "/H/.local/share/com.seriflabs.affinityphoto/Data/Library/Application Support/Plugins/Nuvora", TargetScope::user },
    };
    const auto map = testMap();
    for (const auto& c : cases)
    {
        const auto mapped = map.map (c.macPath);
        // An assertion, because the next line dereferences the optional.
        ASSERT_TRUE (mapped.has_value()) << c.macPath;
        EXPECT_EQ (mapped->string(), c.expected) << c.macPath;
        EXPECT_EQ (InstallTargetMap::scopeOf (c.macPath), c.scope) << c.macPath;
    }
}

TEST (InstallTargetMapTest, RefusesUnknownLocationsAndClimbingOut)
{
    const auto map = testMap();
    // The first two lie under no known prefix. The next two begin with a known one but climb out
    // with "..": plain joining would turn "/Applications/../etc/passwd" into /R/opt/../etc/passwd,
    // which is /R/etc/passwd. The empty path has no prefix to match.
    for (const char* macPath : { "/System/Library/x", "~/Documents/x", "/Applications/../etc/passwd",
                                 "~/Library/Application Support/../../.ssh", "" })
        EXPECT_FALSE (map.map (macPath).has_value()) << macPath;
}

TEST (InstallTargetMapTest, AnEmptyRootReachesNothingOfItsScope)
{
    InstallRoots userOnly;
    // An empty root switches its scope off; the path must not end up relative to nothing, as
    // "/opt/quillet-art" would be.
    userOnly.systemRoot.clear();
    userOnly.userDataHome = "/H/.local/share";
    const InstallTargetMap map (userOnly);
    EXPECT_FALSE (map.map ("/Applications/quillet-art").has_value());
    EXPECT_TRUE (map.map ("~/Library/Application Support/x").has_value());
}

TEST (InstallTargetMapTest, EveryTableEntryHasALocalPath)
{
    namespace tables = quillet::installer::installTables;
    const auto map = testMap();
    // Gathers the paths from the installer's own tables, so an entry added to one of these lists
    // under an unmapped prefix fails here.
    std::vector<std::string> all { tables::applicationsFolder, tables::lightroomPresetsFolder,
                                   tables::sharedPluginParentFolder, tables::sharedPluginFolder,
                                   tables::getAppInstalledPluginPath() };
    for (const auto& pair : tables::affinityPluginFolders)
        all.insert (all.end(), { pair.hostFolder, pair.pluginFolder });
    for (const auto* folder : tables::retiredPluginFolders)
        all.push_back (folder);
    for (const auto& pair : tables::perVersionPluginFolders)
        all.insert (all.end(), { pair.hostFolder, pair.pluginFolder });
    for (const auto& macPath : all)
        EXPECT_TRUE (map.map (macPath).has_value()) << macPath;
}
