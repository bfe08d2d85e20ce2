// The real installer program installs the staged bundle (the real program,
// its desktop entry and icon) below a test root; the installed program renders
// and the installed desktop entry passes desktop-file-validate.
#include "tests/common/TestEnvironment.h"
#include "tests/installer/InstallerTestSupport.h"

#include <juce_core/juce_core.h>

#include <gmock/gmock.h>

using namespace quillet::test;

namespace
{
struct Run
{
    // Stays -1 when the program could not be started or did not end in time, so a check for 0
    // fails in those cases too.
    int status = -1;
    std::string output;
};

Run runProgram (const juce::StringArray& arguments, int timeoutMs = 120000)
{
    juce::ChildProcess child;
    Run run;
    if (! child.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // Read before waiting: a program that fills the pipe would otherwise stall on its output and
    // not reach its end.
    run.output = child.readAllProcessOutput().toStdString();
    if (child.waitForProcessToFinish (timeoutMs))
        run.status = (int) child.getExitCode();
    return run;
}

class StagedBundleInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QUILLET_INSTALLER_BUNDLE is set by the build; without the staged folder there is nothing
        // to install, and the test is skipped, not failed.
        if (! fs::is_directory (QUILLET_INSTALLER_BUNDLE))
            GTEST_SKIP() << "no staged bundle at " << QUILLET_INSTALLER_BUNDLE;
        fs::create_directories (root);
    }

    ScratchFolder scratch;
    fs::path root = scratch / "root";
};
} // namespace

TEST_F (StagedBundleInstallTest, TheInstalledProgramRendersAndItsEntryIsValid)
{
    const auto install = runProgram ({ QUILLET_INSTALLER_PATH, "--install-helper", "system", "--bundle",
                                       QUILLET_INSTALLER_BUNDLE, "--dest-root", root.c_str() });
    // The install must have worked before going on, since all later checks use the files it put
    // below root.
    ASSERT_EQ (install.status, 0) << install.output;
    // The line breaks on both sides make it a complete line of its own, with other output before
    // it.
    EXPECT_THAT (install.output, ::testing::HasSubstr ("\nFinished: 0\n"));

    const auto program = root / "opt/quillet-art/quillet-art";
    // Compares the whole mode, so an additional write bit for the group would fail.
    EXPECT_EQ (fs::status (program).permissions(), fs::perms (0755));
    // equivalent follows links and compares file identity: the command must lead to this very
    // file, and a second copy with the same bytes would not do.
    EXPECT_TRUE (fs::equivalent (root / "usr/local/bin/quillet-art", program));
    EXPECT_TRUE (fs::exists (root / "usr/local/share/icons/hicolor/256x256/apps/com.nuvorasoftware.quilletart.png"));

    // Kept beside root, so the picture does not mix with the installed tree.
    const auto output = scratch / "rendered.png";
    const auto render = runProgram ({ program.c_str(), "--render",
                                      testDataPath ("layers/quillet-golden-light-160x120.png").c_str(), output.c_str() });
    EXPECT_EQ (render.status, 0) << render.output;
    EXPECT_GT (fs::file_size (output), 0u);

    // Placed last because a skip leaves the test here; the installation and the rendering have
    // been checked by then.
    if (! fs::exists ("/usr/bin/desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    const auto entry = root / "usr/local/share/applications/com.nuvorasoftware.quilletart.desktop";
    const auto validate = runProgram ({ "/usr/bin/desktop-file-validate", entry.c_str() });
    EXPECT_EQ (validate.status, 0) << validate.output;
    // Warnings count as well: runProgram collects both output streams, and a valid entry must
    // produce no text.
    EXPECT_EQ (validate.output, "");
}
