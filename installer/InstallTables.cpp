#include "installer/InstallTables.h"

namespace quillet::installer::installTables
{
// The two sandboxed locations come first, then the two plain ones. With a user data folder of
// /home/u/.local/share, a "~/Library/Containers/<id>/" row maps to /home/u/.local/share/<id>/,
// while an "Application Support" row maps straight below /home/u/.local/share. Every row starts
// with "~/", so these are per-user targets. The array size is repeated in the header and must
// change with the rows: a surplus row does not compile, and a missing one leaves a pair of null
// pointers at the end.
const std::array<HostPluginFolder, 4> affinityPluginFolders { {
    { "~/Library/Containers/com.seriflabs.affinityphoto/",
      "~/Library/Containers/com.seriflabs.affinityphoto/Data/Library/Application Support/Plugins/Nuvora/" },
    { "~/Library/Containers/com.seriflabs.affinityphoto2/",
      "~/Library/Containers/com.seriflabs.affinityphoto2/Data/Library/Application Support/Plugins/Nuvora/" },
    { "~/Library/Application Support/Affinity Photo/", "~/Library/Application Support/Affinity Photo/Plugins/Nuvora/" },
    { "~/Library/Application Support/Affinity Photo 2/", "~/Library/Application Support/Affinity Photo 2/Plugins/Nuvora/" },
} };

// The five CS folders at the end also occur as plug-in folders in perVersionPluginFolders, apart
// from the closing slash. Clearing this list therefore has to come before installing, or the new
// copies there would be deleted again. The paths name the plug-ins' own subfolder and not its
// parent, which may hold plug-ins from elsewhere; keep that last component when adding a row.
const std::array<const char*, 23> retiredPluginFolders { {
    "/Applications/Adobe Photoshop CC 2018/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CC 2017/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CC 2016/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CC 2015/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CC 2014/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CC/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 10/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 11/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 12/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 13/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 14/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 15/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 2018/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 2019/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 2020/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 2021/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 2022/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop Elements 2023/Support Files/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CS3/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CS5/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CS5.1/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CS5.5/Plug-ins/Nuvora/",
    "/Applications/Adobe Photoshop CS6/Plug-ins/Nuvora/",
} };

// The folder tested differs by row. The CS rows test the application folder, while the Elements
// rows test the plug-in folder inside "Support Files", so an Elements folder without that
// subfolder does not match. Paths here have no closing slash, which changes nothing once mapped:
// "/Applications/X" and "/Applications/X/" both give /opt/X under the default system root.
const std::array<HostPluginFolder, 17> perVersionPluginFolders { {
    { "/Applications/Adobe Photoshop CS3", "/Applications/Adobe Photoshop CS3/Plug-ins/Nuvora" },
    { "/Applications/Adobe Photoshop CS5", "/Applications/Adobe Photoshop CS5/Plug-ins/Nuvora" },
    { "/Applications/Adobe Photoshop CS5.1", "/Applications/Adobe Photoshop CS5.1/Plug-ins/Nuvora" },
    { "/Applications/Adobe Photoshop CS5.5", "/Applications/Adobe Photoshop CS5.5/Plug-ins/Nuvora" },
    { "/Applications/Adobe Photoshop CS6", "/Applications/Adobe Photoshop CS6/Plug-ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 10/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 10/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 11/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 11/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 12/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 12/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 13/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 13/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 14/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 14/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 15/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 15/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 2018/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 2018/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 2019/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 2019/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 2020/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 2020/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 2021/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 2021/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 2022/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 2022/Support Files/Plug-Ins/Nuvora" },
    { "/Applications/Adobe Photoshop Elements 2023/Support Files/Plug-Ins", "/Applications/Adobe Photoshop Elements 2023/Support Files/Plug-Ins/Nuvora" },
} };

const char* const gimpProfileFolder = "GIMP/2.10";

// Equal to a whole rule prefix of InstallTargetMap, so nothing is left to append and it maps to
// the opt folder itself.
const char* const applicationsFolder = "/Applications/";
// The "~/" makes this a per-user target, unlike the two shared folders below.
const char* const lightroomPresetsFolder = "~/Library/Application Support/Adobe/Lightroom/External Editor Presets/";
const char* const sharedPluginParentFolder = "/Library/Application Support/Adobe/Plug-Ins/CC/";
// Must stay directly inside sharedPluginParentFolder, whose text it repeats; change the two
// together.
const char* const sharedPluginFolder = "/Library/Application Support/Adobe/Plug-Ins/CC/Nuvora_Plugins";

// Returns a new string on each call, so the caller may cut it up freely. The last component is
// "QuilletPlugin".
std::string getAppInstalledPluginPath()
{
    return "/Applications/Quillet Art.app/Contents/Resources/QuilletPlugin";
}
} // namespace quillet::installer::installTables
