// The fixture bundle installed below a test root and a test home, through the
// helper mode that does the real work: the installed tree as one table, a
// clean rerun, the host folders, and failures that keep the old install.
#include "tests/installer/InstallerTestSupport.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

using namespace quillet::test;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace
{
// One line for each entry: path, then d, f or l, then the mode or the link target. The comparison
// is ordered, so a new line must go where describeTree puts it, with capitals before small
// letters. The links are relative, one ".." for each folder up to the root: usr/local/bin needs
// three, the icon folder seven. That lets them resolve below a test root as well.
const std::vector<std::string> expectedSystemTree {
    "opt d 755",
    "opt/quillet-art d 755",
    "opt/quillet-art/.hidden f 644",
    "opt/quillet-art/com.nuvorasoftware.quilletart.desktop f 644",
    "opt/quillet-art/com.nuvorasoftware.quilletart.png f 644",
    "opt/quillet-art/current l -> lib",
    "opt/quillet-art/lib d 755",
    "opt/quillet-art/lib/data.txt f 644",
    "opt/quillet-art/quillet-art f 755",
    "usr d 755",
    "usr/local d 755",
    "usr/local/bin d 755",
    "usr/local/bin/quillet-art l -> ../../../opt/quillet-art/quillet-art",
    "usr/local/share d 755",
    "usr/local/share/Adobe d 755",
    "usr/local/share/Adobe/Plug-Ins d 755",
    "usr/local/share/Adobe/Plug-Ins/CC d 755",
    "usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins d 755",
    "usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins/QuilletFilter.plugin d 755",
    "usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins/QuilletFilter.plugin/Contents d 755",
    "usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins/QuilletFilter.plugin/Contents/QuilletFilter f 755",
    "usr/local/share/applications d 755",
    "usr/local/share/applications/com.nuvorasoftware.quilletart.desktop l -> "
    "../../../../opt/quillet-art/com.nuvorasoftware.quilletart.desktop",
    "usr/local/share/icons d 755",
    "usr/local/share/icons/hicolor d 755",
    "usr/local/share/icons/hicolor/48x48 d 755",
    "usr/local/share/icons/hicolor/48x48/apps d 755",
    "usr/local/share/icons/hicolor/48x48/apps/com.nuvorasoftware.quilletart.png l -> "
    "../../../../../../../opt/quillet-art/com.nuvorasoftware.quilletart.png",
    "usr/local/share/quillet-art d 755",
    "usr/local/share/quillet-art/install-manifest f 644",
};

// Folders made in the home are closed to other users, 700 against 755 in the system tree, while
// files have 644 in both.
const std::vector<std::string> expectedUserTree {
    ".local d 700",
    ".local/share d 700",
    ".local/share/Adobe d 700",
    ".local/share/Adobe/Lightroom d 700",
    ".local/share/Adobe/Lightroom/External Editor Presets d 700",
    ".local/share/Adobe/Lightroom/External Editor Presets/Quillet Art.lrtemplate f 644",
    ".local/share/Quillet Art d 700",
    ".local/share/Quillet Art/install-manifest f 644",
};

// Each test gets fresh folders, with root and home existing but empty, so whatever is found there
// later was put there by the test or the installer.
class FixtureInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle = makeFixtureBundle (scratch.path());
        fs::create_directories (root);
        fs::create_directories (home);
    }

    // This must stay declared before root and home: members are initialised in order of
    // declaration, and both paths are built from it.
    ScratchFolder scratch;
    fs::path bundle;
    fs::path root = scratch / "root";
    fs::path home = scratch / "home";
};
} // namespace

TEST_F (FixtureInstallTest, InstallsTheTreesWithSetModesAndLinksKeptAsLinks)
{
    const auto [systemStatus, systemLines] = installSystem (bundle, root);
    // The helper's output is attached to the check, so a failed run shows which item went wrong.
    EXPECT_EQ (systemStatus, 0) << systemLines;
    EXPECT_THAT (describeTree (root), ElementsAreArray (expectedSystemTree));
    EXPECT_EQ (readFile (root / "opt/quillet-art/lib/data.txt"), "data");
    EXPECT_EQ (readFile (root / "usr/local/bin/quillet-art"), "#!/bin/sh\necho quillet\n"); // the link leads to the program

    const auto [userStatus, userLines] = installUser (bundle, home);
    EXPECT_EQ (userStatus, 0) << userLines;
    EXPECT_THAT (describeTree (home), ElementsAreArray (expectedUserTree));
}

TEST_F (FixtureInstallTest, ReportsEachItemAsALine)
{
    const auto [status, lines] = installSystem (bundle, root);
    ASSERT_EQ (status, 0);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // output begins with these two lines.
    EXPECT_EQ (lines.rfind ("Ready\nItems: ", 0), 0u) << lines;
    EXPECT_THAT (lines, HasSubstr ("Installed: copy " + (root / "opt/quillet-art").string() + "\n"));
    EXPECT_THAT (lines, HasSubstr ("Installed: link " + (root / "usr/local/bin/quillet-art").string() + "\n"));
    // The line breaks on both sides make this match a whole line and not a part of another one.
    EXPECT_THAT (lines, HasSubstr ("\nFinished: 0\n"));
    EXPECT_THAT (lines, ::testing::Not (HasSubstr ("Error:")));
}

TEST_F (FixtureInstallTest, ARerunReplacesTheOldInstallCleanly)
{
    ASSERT_EQ (installSystem (bundle, root).first, 0);
    ASSERT_EQ (installUser (bundle, home).first, 0);
    writeFile (root / "opt/quillet-art/left-over.txt", "old");
    writeFile (home / ".local/share/Adobe/Lightroom/External Editor Presets/Quillet Art.lrtemplate", "old preset");
    // The source file is given mode 0666, yet the tree must still show 644: the installer sets
    // modes itself and does not carry them over from the bundle. The stray file and the altered
    // preset above show that a rerun replaces what is there instead of adding to it.
    writeFile (bundle / "Nuvora-App/quillet-art/lib/data.txt", "new data", 0666);

    EXPECT_EQ (installSystem (bundle, root).first, 0);
    EXPECT_EQ (installUser (bundle, home).first, 0);

    // No stray file and no hidden swap sibling is left.
    EXPECT_THAT (describeTree (root), ElementsAreArray (expectedSystemTree));
    EXPECT_THAT (describeTree (home), ElementsAreArray (expectedUserTree));
    EXPECT_EQ (readFile (root / "opt/quillet-art/lib/data.txt"), "new data");
    EXPECT_EQ (readFile (home / ".local/share/Adobe/Lightroom/External Editor Presets/Quillet Art.lrtemplate"), "preset");
}

TEST_F (FixtureInstallTest, HostFoldersGetThePluginsAndOldCopiesAreRemoved)
{
    // Hosts present, and copies an earlier installer left behind.
    fs::create_directories (root / "opt/Adobe Photoshop CS6");
    writeFile (root / "opt/Adobe Photoshop CS6/Plug-ins/Nuvora/QuilletFilter.plugin/stale.txt", "old");
    fs::create_directories (root / "opt/Adobe Photoshop Elements 2023/Support Files/Plug-Ins");
    // This version ends up without the plug-in in its own folder. The old copy goes, the Nuvora
    // folder around it stays, and the plug-in is expected in the shared CC folder instead.
    writeFile (root / "opt/Adobe Photoshop CC 2018/Plug-ins/Nuvora/QuilletFilter.plugin/Contents/QuilletFilter", "old");
    writeFile (root / "usr/local/share/Adobe/Plug-Ins/CC/QuilletPlugin/old", "old");
    writeFile (root / "usr/local/share/Adobe/Plug-Ins/CC/QuilletFilter.plugin/old", "old");
    fs::create_directories (home / ".local/share/com.seriflabs.affinityphoto2");
    fs::create_directories (home / ".local/share/Affinity Photo");

    ASSERT_EQ (installSystem (bundle, root).first, 0);
    ASSERT_EQ (installUser (bundle, home).first, 0);

    // The leading slash is why this is added to a string and not joined with the path operator,
    // where an absolute right-hand side would replace everything before it.
    const std::string plugin = "/QuilletFilter.plugin/Contents/QuilletFilter";
    // The false rows cover two things: old copies that must be gone, and hosts that were never set
    // up, such as CS5 or Affinity Photo 2, for which no folder may be created. Elements had an
    // empty Plug-Ins folder, so its row shows that Nuvora is made when needed.
    const struct
    {
        // A reference is enough, as root and home belong to the fixture and outlive the table.
        const fs::path& base;
        std::string path;
        bool present;
    } cases[] = {
        { root, "opt/Adobe Photoshop CS6/Plug-ins/Nuvora" + plugin, true },
        { root, "opt/Adobe Photoshop CS6/Plug-ins/Nuvora/QuilletFilter.plugin/stale.txt", false },
        { root, "opt/Adobe Photoshop Elements 2023/Support Files/Plug-Ins/Nuvora" + plugin, true },
        { root, "opt/Adobe Photoshop CS5/Plug-ins/Nuvora", false },
        { root, "opt/Adobe Photoshop CC 2018/Plug-ins/Nuvora/QuilletFilter.plugin", false },
        { root, "opt/Adobe Photoshop CC 2018/Plug-ins/Nuvora", true },
        { root, "usr/local/share/Adobe/Plug-Ins/CC/QuilletPlugin", false },
        { root, "usr/local/share/Adobe/Plug-Ins/CC/QuilletFilter.plugin", false },
        { root, "usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins" + plugin, true },
        { home, ".local/share/com.seriflabs.affinityphoto2/Data/Library/Application Support/Plugins/Nuvora" + plugin, true },
        { home, ".local/share/Affinity Photo/Plugins/Nuvora" + plugin, true },
        { home, ".local/share/com.seriflabs.affinityphoto", false },
        { home, ".local/share/Affinity Photo 2", false },
    };
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // present and cannot pass for a removed copy.
    for (const auto& c : cases)
        EXPECT_EQ (fs::exists (fs::symlink_status (c.base / c.path)), c.present) << c.path;
}

TEST_F (FixtureInstallTest, AFileWhereAFolderMustGoFailsAndIsReported)
{
    writeFile (root / "usr/local/share/Adobe", "not a folder");

    const auto [status, lines] = installSystem (bundle, root);

    EXPECT_EQ (status, 1);
    // One obstacle gives two errors: the plug-in folder cannot be created, and the copy into it
    // then fails as well. The last line of the report says 2, while the exit status is 1.
    EXPECT_THAT (lines, HasSubstr ("Error: 20 create " + (root / "usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins").string()));
    EXPECT_THAT (lines, HasSubstr ("Error: 20 copy "));
    EXPECT_THAT (lines, HasSubstr ("\nFinished: 2\n"));
    // The items after the failure were still installed.
    EXPECT_TRUE (fs::exists (root / "opt/quillet-art/quillet-art"));
    EXPECT_TRUE (fs::is_symlink (root / "usr/local/bin/quillet-art"));
}

TEST_F (FixtureInstallTest, AFailedCopyKeepsTheOldInstall)
{
    ASSERT_EQ (installSystem (bundle, root).first, 0);
    // The bundle has no such file, so finding it afterwards proves that the old folder itself
    // survived and was not replaced by a similar new one.
    writeFile (root / "opt/quillet-art/marker", "old install");
    // Nothing can copy a named pipe into a program folder, not even root.
    ASSERT_EQ (::mkfifo ((bundle / "Nuvora-App/quillet-art/lib/pipe").c_str(), 0644), 0);

    const auto [status, lines] = installSystem (bundle, root);

    EXPECT_EQ (status, 1);
    EXPECT_THAT (lines, HasSubstr ("Error: 1 copy " + (root / "opt/quillet-art").string()));
    EXPECT_EQ (readFile (root / "opt/quillet-art/marker"), "old install");
    EXPECT_EQ (readFile (root / "opt/quillet-art/quillet-art"), "#!/bin/sh\necho quillet\n");
    // The new copy's hidden neighbour must be cleared away after a failure. Asking for the link
    // status also catches a leftover that is a broken link.
    EXPECT_FALSE (fs::exists (fs::symlink_status (root / "opt/.quillet-art.quillet-new")));
}

TEST_F (FixtureInstallTest, AnUnusableBundleOrBadArgumentsInstallNothing)
{
    // Refused before any work: a bundle that does not exist, a relative bundle path, a destination
    // option that belongs to the other mode, an unknown mode, and an option given twice. Status 2
    // keeps these apart from status 1, where the run started and some items failed.
    const struct
    {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        { { "--install-helper", "system", "--bundle", (scratch / "missing").string(), "--dest-root", root.string() }, 2 },
        { { "--install-helper", "system", "--bundle", "relative/Quillet", "--dest-root", root.string() }, 2 },
        { { "--install-helper", "system", "--bundle", bundle.string(), "--user-home", home.string() }, 2 },
        { { "--install-helper", "user", "--bundle", bundle.string(), "--dest-root", root.string() }, 2 },
        { { "--install-helper", "everything", "--bundle", bundle.string() }, 2 },
        { { "--install-helper", "system", "--bundle", bundle.string(), "--bundle", bundle.string() }, 2 },
    };
    for (const auto& c : cases)
    {
        const auto [status, lines] = runHelper (c.arguments);
        EXPECT_EQ (status, c.status) << lines;
        EXPECT_THAT (lines, HasSubstr ("Error: "));
    }
    // Checked once after the loop, because a single file left by any of the cases would still be
    // there.
    EXPECT_TRUE (fs::is_empty (root));
    EXPECT_TRUE (fs::is_empty (home));
}
