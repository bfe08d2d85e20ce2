// The real installer program on a private X server of its own, driven with
// xdotool like a user: every page in turn, Go Back once, the installation,
// and "Finish", which ends the program with status 0. A picture of each page
// goes to the gallery folder.
#include "tests/installer/InstallerTestSupport.h"
#include "tests/ui/GallerySupport.h"

#include <juce_core/juce_core.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <thread>

using namespace quillet::test;

namespace
{
using namespace std::chrono_literals;

// Where the wizard's buttons sit in its 640 × 450 window.
constexpr int continueX = 569, goBackX = 449, buttonsY = 424;

bool runToEnd (const juce::StringArray& arguments, juce::String* output = nullptr, int timeoutMs = 15000)
{
    juce::ChildProcess child;
    if (! child.start (arguments, juce::ChildProcess::wantStdOut))
        return false;
    // Wait before reading: reading everything would block past the time
    // limit if the tool hangs. The tools used here print a line or two.
    if (! child.waitForProcessToFinish (timeoutMs))
    {
        child.kill();
        return false;
    }
    const auto text = child.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    return child.getExitCode() == 0;
}

class InstallerProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : { "/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/import" })
            if (! fs::exists (tool))
                GTEST_SKIP() << tool << " is not installed";
        if (! fs::is_directory (QUILLET_INSTALLER_BUNDLE))
            GTEST_SKIP() << "no staged bundle at " << QUILLET_INSTALLER_BUNDLE;
        ASSERT_TRUE (startPrivateServer());
        fs::create_directories (root);
        fs::create_directories (home);
    }

    void TearDown() override
    {
        if (installer != nullptr && installer->isRunning())
            installer->kill();
        if (server.isRunning())
            server.kill();
        ::unsetenv ("XDG_DATA_DIRS");
    }

    /** An X server of the test's own, so that no other test's window can be
        in the way of the clicks. */
    bool startPrivateServer()
    {
        for (int display = 140 + (int) (::getpid() % 50); display < 240; ++display)
        {
            if (fs::exists ("/tmp/.X" + std::to_string (display) + "-lock"))
                continue;
            const auto name = ":" + std::to_string (display);
            if (! server.start (juce::StringArray { "/usr/bin/Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp" }, 0))
                return false;
            for (int wait = 0; wait < 100 && server.isRunning(); ++wait)
            {
                if (fs::exists ("/tmp/.X11-unix/X" + std::to_string (display)))
                {
                    ::setenv ("DISPLAY", name.c_str(), 1);
                    return true;
                }
                std::this_thread::sleep_for (50ms);
            }
            server.kill();
        }
        return false;
    }

    juce::String findWindow()
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            juce::String found;
            if (runToEnd ({ "/usr/bin/xdotool", "search", "--onlyvisible", "--name", "Quillet Installer" }, &found) && found.trim().isNotEmpty())
                return juce::StringArray::fromLines (found.trim())[0];
            std::this_thread::sleep_for (100ms);
        }
        return {};
    }

    void click (int x, int y)
    {
        EXPECT_TRUE (runToEnd ({ "/usr/bin/xdotool", "mousemove", "--window", window, juce::String (x), juce::String (y),
                                 "click", "1" }));
        std::this_thread::sleep_for (700ms);
    }

    void screenshot (const juce::String& name)
    {
        // The pictures are for a reviewer's eyes; a grab that times out on a
        // busy machine is reported but does not fail the behaviour under test.
        const auto file = galleryFolder().getChildFile (name + ".png");
        if (! runToEnd ({ "/usr/bin/import", "-window", window, file.getFullPathName() }))
            std::fprintf (stderr, "screenshot %s could not be taken\n", name.toRawUTF8());
    }

    ScratchFolder scratch;
    fs::path root = scratch / "root";
    fs::path home = scratch / "home";
    juce::ChildProcess server;
    std::unique_ptr<juce::ChildProcess> installer;
    juce::String window;
};
} // namespace

TEST_F (InstallerProgramTest, AUserClicksThroughToSuccessAndFinishExitsWithZero)
{
    // No hosts: the list holds only the standalone entry.
    ::setenv ("XDG_DATA_DIRS", (scratch / "no-entries").c_str(), 1);
    installer = std::make_unique<juce::ChildProcess>();
    ASSERT_TRUE (installer->start (juce::StringArray { QUILLET_INSTALLER_PATH, "--wizard", "--dest-root", root.c_str(), "--user-home", home.c_str() }, 0));
    window = findWindow();
    ASSERT_TRUE (window.isNotEmpty());
    std::this_thread::sleep_for (1s);

    screenshot ("installer-program-0-welcome");
    click (continueX, buttonsY);
    screenshot ("installer-program-1-licence");
    click (continueX, buttonsY);
    screenshot ("installer-program-2-ready");
    click (goBackX, buttonsY);
    click (continueX, buttonsY);
    EXPECT_TRUE (fs::is_empty (root));

    click (continueX, buttonsY);
    // The system part's manifest is written when its items are done.
    for (int wait = 0; wait < 300 && ! fs::exists (root / "usr/local/share/quillet-art/install-manifest"); ++wait)
        std::this_thread::sleep_for (100ms);
    std::this_thread::sleep_for (1s);
    screenshot ("installer-program-4-success");
    EXPECT_TRUE (fs::exists (root / "opt/quillet-art/quillet-art"));
    // The staged bundle has no presets and no Photoshop plug-ins: no Adobe folders.
    EXPECT_FALSE (fs::exists (home / ".local/share/Adobe"));
    EXPECT_FALSE (fs::exists (root / "usr/local/share/Adobe"));

    click (continueX, buttonsY);
    ASSERT_TRUE (installer->waitForProcessToFinish (15000)) << "Finish did not end the program";
    EXPECT_EQ (installer->getExitCode(), 0u);
}
