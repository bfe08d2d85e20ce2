#pragma once

#include "installer/AppDelegate.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/ui/GallerySupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quillet::test
{
inline std::vector<std::string> strings (const juce::StringArray& texts)
{
    std::vector<std::string> result;
    for (const auto& text : texts)
        result.push_back (text.toStdString());
    return result;
}

/** Runs the message loop until done() holds or the time is up. */
inline bool runMessagesUntil (const std::function<bool()>& done, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

/** A script standing in for pkexec; it receives the helper's command line. */
inline fs::path writeStandIn (const fs::path& folder, const std::string& name, const std::string& body)
{
    const auto script = folder / name;
    writeFile (script, "#!/bin/sh\n" + body + "\n", 0755);
    return script;
}

/** The wizard under test with the staged or a fixture bundle, everything
    written below a test root and a test home. */
class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run -a)";
        // Only the test's own desktop entries and programs are searched.
        ::setenv ("XDG_DATA_DIRS", (scratch / "no-system-entries").c_str(), 1);
        if (const char* path = std::getenv ("PATH"))
            savedPath = path;
        // The stand-in helpers need only sleep; GIMP on this machine must not show.
        fs::create_directories (scratch / "tools");
        fs::create_symlink ("/bin/sleep", scratch / "tools/sleep");
        ::setenv ("PATH", (scratch / "tools").c_str(), 1);
        // Per-user files are written by this process, not by a switched helper.
        ::unsetenv ("SUDO_UID");
        ::unsetenv ("PKEXEC_UID");
        bundle = makeFixtureBundle (scratch.path());
        fs::create_directories (root);
        fs::create_directories (home);
        options.bundle = bundle;
        options.destRoot = root;
        options.userHome = home;
        options.helperProgram = QUILLET_INSTALLER_PATH;
    }

    void TearDown() override
    {
        wizard.reset();
        ::unsetenv ("XDG_DATA_DIRS");
        ::setenv ("PATH", savedPath.c_str(), 1);
    }

    AppDelegate& launch()
    {
        wizard = std::make_unique<AppDelegate> (options, [this] (int status) { quitStatuses.push_back (status); });
        wizard->applicationDidFinishLaunching();
        EXPECT_TRUE (runMessagesUntil ([this] { return wizard->isGatherComplete(); }));
        return *wizard;
    }

    void press (juce::TextButton& button)
    {
        ASSERT_TRUE (button.isEnabled()) << button.getButtonText();
        button.triggerClick();
        runMessagesUntil ([] { return false; }, 30);
    }

    void goToStep (int step)
    {
        while (wizard->getCurrentStep() < step)
            press (wizard->getContinueButton());
    }

    /** Waits for the end of the installation: step 4 or 5. */
    bool waitForLastPage()
    {
        return runMessagesUntil ([this] { return wizard->getCurrentStep() >= 4; });
    }

    void screenshot (const juce::String& name)
    {
        // Let the progress bar's animation catch up before the picture.
        runMessagesUntil ([] { return false; }, 300);
        EXPECT_TRUE (writeGalleryImage (wizard->createComponentSnapshot (wizard->getLocalBounds()), name));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ScratchFolder scratch;
    std::string savedPath = "/usr/bin:/bin";
    fs::path bundle;
    fs::path root = scratch / "root";
    fs::path home = scratch / "home";
    installer::InstallOptions options;
    std::unique_ptr<AppDelegate> wizard;
    std::vector<int> quitStatuses;
};
} // namespace quillet::test
