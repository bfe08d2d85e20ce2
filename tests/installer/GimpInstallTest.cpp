// The GIMP plug-in's place in the installation: copied into the user's GIMP 2.10
// profile only when GIMP is there and the profile exists (GIMP's first start
// makes it), and a real GIMP finding the installed plug-in.
#include "tests/installer/InstallerTestSupport.h"

#include <gmock/gmock.h>

using namespace quillet::test;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace
{
// Each test gets a scratch folder with a fixture bundle and an empty home. SetUp points PATH and
// XDG_DATA_DIRS at folders that hold nothing, so a GIMP on the test machine does not count until a
// test calls pretendGimpIsInstalled or puts the real environment back. TearDown restores PATH,
// because the environment belongs to the whole process and would leak into the next test.
class GimpInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle = makeFixtureBundle (scratch.path());
        // The literal is split after \x7f because E is a hex digit and would otherwise be read as
        // part of the escape. Mode 0775 differs on purpose from the 755 expected after the
        // install.
        writeFile (bundle / "Nuvora-GIMP/quillet-art-gimp/quillet-art-gimp", "\x7f" "ELF plug-in", 0775);
        fs::create_directories (home);
        // Read before PATH is overwritten below. If PATH is unset, savedPath keeps its default, so
        // TearDown has something usable to restore.
        if (const char* path = std::getenv ("PATH"))
            savedPath = path;
        // Only the test's own entries and programs say whether GIMP is installed.
        ::setenv ("XDG_DATA_DIRS", (scratch / "no-entries").c_str(), 1);
        ::setenv ("PATH", (scratch / "no-programs").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv ("PATH", savedPath.c_str(), 1);
        ::unsetenv ("XDG_DATA_DIRS");
    }

    void pretendGimpIsInstalled()
    {
        // The mode matters: a gimp-2.10 without the execute bit does not count as a program.
        writeFile (scratch / "bin/gimp-2.10", "#!/bin/sh\n", 0755);
        ::setenv ("PATH", (scratch / "bin").c_str(), 1);
    }

    // Paths are relative to .config/GIMP, so the expected lines begin with the profile folder
    // "2.10".
    std::vector<std::string> gimpTree() { return describeTree (home / ".config/GIMP"); }

    ScratchFolder scratch;
    fs::path bundle;
    // Built from scratch, so it must stay declared after it.
    fs::path home = scratch / "home";
    std::string savedPath = "/usr/bin:/bin";
};
} // namespace

TEST_F (GimpInstallTest, WithoutGimpNothingGoesIntoItsProfile)
{
    const auto [status, lines] = installUser (bundle, home);
    EXPECT_EQ (status, 0) << lines;
    // Checks the whole .config folder, so even an empty GIMP folder left behind would fail.
    EXPECT_FALSE (fs::exists (home / ".config"));
}

TEST_F (GimpInstallTest, IntoAnExistingProfileOnlyThePluginIsAdded)
{
    pretendGimpIsInstalled();
    writeFile (home / ".config/GIMP/2.10/gimprc", "(theme \"Dark\")\n");

    const auto [status, lines] = installUser (bundle, home);

    EXPECT_EQ (status, 0) << lines;
    // The complete tree, so any extra file fails. The plug-in arrives as 755 although the bundle
    // holds it as 775, and the new plug-ins folder is private to the user.
    EXPECT_THAT (gimpTree(), ::testing::ElementsAre ("2.10 d 755", "2.10/gimprc f 644", "2.10/plug-ins d 700",
                                                     "2.10/plug-ins/quillet-art-gimp d 755",
                                                     "2.10/plug-ins/quillet-art-gimp/quillet-art-gimp f 755"));
    // Again: the old copy is replaced, nothing else appears.
    writeFile (bundle / "Nuvora-GIMP/quillet-art-gimp/quillet-art-gimp", "\x7f" "ELF newer", 0775);
    EXPECT_EQ (installUser (bundle, home).first, 0);
    EXPECT_EQ (readFile (home / ".config/GIMP/2.10/plug-ins/quillet-art-gimp/quillet-art-gimp"), "\x7f" "ELF newer");
    // The same five entries as after the first install; a leftover backup or temporary copy would
    // make it six.
    EXPECT_EQ (gimpTree().size(), 5u);
}

TEST_F (GimpInstallTest, WithoutAProfileNothingIsWrittenForGimp)
{
    pretendGimpIsInstalled();

    const auto [status, lines] = installUser (bundle, home);

    EXPECT_EQ (status, 0) << lines;
    // A profile folder holding only plug-ins would make GIMP skip its first start.
    EXPECT_FALSE (fs::exists (home / ".config"));
    EXPECT_THAT (lines, Not (HasSubstr ("GIMP")));
}

TEST_F (GimpInstallTest, GimpStartedWithTheInstalledHomeFindsQuilletArt)
{
    ::setenv ("PATH", savedPath.c_str(), 1);
    ::unsetenv ("XDG_DATA_DIRS");
    // SetUp hid the real programs, so this check works only after PATH is restored above. A
    // missing GIMP fails the test, while a bundle built without the plug-in only skips it.
    if (::system ("command -v gimp-2.10 >/dev/null") != 0)
        GTEST_FAIL() << "GIMP 2.10 is not installed (package gimp)";

    if (! fs::exists (fs::path (QUILLET_INSTALLER_BUNDLE) / "Nuvora-GIMP/quillet-art-gimp/quillet-art-gimp"))
        GTEST_SKIP() << "built without the GIMP plug-in (QUILLET_GIMP_PLUGIN=OFF)";

    // GIMP's first start makes the profile the plug-in goes into.
    for (const auto& [key, below] : std::vector<std::pair<const char*, const char*>> {
             { "HOME", "" }, { "XDG_CONFIG_HOME", ".config" }, { "XDG_DATA_HOME", ".local/share" }, { "XDG_CACHE_HOME", ".cache" } })
        ::setenv (key, (home / below).c_str(), 1);
    // The batch command (gimp-quit 0) ends GIMP, which would otherwise keep running. If it hangs,
    // timeout stops it and returns a nonzero status, which the assertion reports together with the
    // log.
    const std::string firstStart = "timeout 300 gimp -i -d -f -b '(gimp-quit 0)' >'" + (scratch / "first.log").string() + "' 2>&1";
    ASSERT_EQ (::system (firstStart.c_str()), 0) << readFile (scratch / "first.log");
    // Has to hold before the install, since the installer writes nothing for GIMP without a
    // profile.
    ASSERT_TRUE (fs::is_directory (home / ".config/GIMP/2.10"));

    // The staged bundle, installed by the installer's own program.
    const std::string install = std::string ("'") + QUILLET_INSTALLER_PATH + "' --install-helper user --bundle '"
                                + QUILLET_INSTALLER_BUNDLE + "' --user-home '" + home.string() + "' >'"
                                + (scratch / "install.log").string() + "' 2>&1";
    ASSERT_EQ (::system (install.c_str()), 0) << readFile (scratch / "install.log");
    const auto plugin = home / ".config/GIMP/2.10/plug-ins/quillet-art-gimp/quillet-art-gimp";
    ASSERT_TRUE (fs::is_regular_file (plugin));
    EXPECT_EQ (fs::status (plugin).permissions() & fs::perms::all, (fs::perms) 0755);

    const auto log = scratch / "gimp.log";
    // gimp-procedural-db-proc-exists returns a list, so car takes out the number: 1 prints
    // QUILLET-REGISTERED, anything else QUILLET-MISSING. The exit status is 0 either way, so the
    // log has to be searched.
    const std::string gimp = "timeout 300 gimp -i -d -f -b '(gimp-message (if (= (car (gimp-procedural-db-proc-exists "
                             "\"plug-in-quillet-art\")) 1) \"QUILLET-REGISTERED\" \"QUILLET-MISSING\"))' -b '(gimp-quit 0)' >'"
                             + log.string() + "' 2>&1";
    EXPECT_EQ (::system (gimp.c_str()), 0) << readFile (log);

    const auto output = readFile (log);
    EXPECT_THAT (output, HasSubstr ("QUILLET-REGISTERED"));
    EXPECT_THAT (output, Not (HasSubstr ("does not exist"))); // the profile was complete enough for GIMP
    // GIMP keeps what it learned from its plug-ins in pluginrc, so the label there shows that it
    // queried the installed one.
    EXPECT_THAT (readFile (home / ".config/GIMP/2.10/pluginrc"), HasSubstr ("\"Quillet Art...\""));
}
