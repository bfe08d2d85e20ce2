// The wizard under the test's X server: every step forward and back, the
// destination list, a whole installation to "Success" or "Failure", refused
// rights, and a picture of each page.
#include "tests/installer/WizardTestSupport.h"

#include <gmock/gmock.h>

using namespace quillet::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
// What the wizard must show in one state. Steps run from 0 to 5 but bubbles only from 0 to 4:
// "Success" is step 4, "Failure" is step 5, and both light bubble 4. That is why the bubble is
// stored apart from the step.
struct StepView
{
    int step;
    const char* title;
    int blueBubble;
    bool goBackEnabled;
    bool continueEnabled;
    const char* page;
};

void expectShows (AppDelegate& wizard, const StepView& expected)
{
    // The checks below do not stop at the first mismatch, so one wrong view reports everything
    // that is off, and the trace names the step.
    SCOPED_TRACE ("step " + std::to_string (expected.step));
    EXPECT_EQ (wizard.getCurrentStep(), expected.step);
    EXPECT_EQ (wizard.getTitleText(), expected.title);
    // Exactly one bubble may be blue. One left blue from the previous step fails here just as a
    // missing one does.
    for (int entry = 0; entry < 5; ++entry)
        EXPECT_EQ (wizard.isBubbleBlue (entry), entry == expected.blueBubble) << "bubble " << entry;
    EXPECT_EQ (wizard.getGoBackButton().isEnabled(), expected.goBackEnabled);
    EXPECT_EQ (wizard.getContinueButton().isEnabled(), expected.continueEnabled);
    EXPECT_EQ (wizard.getVisiblePageName(), expected.page);
}
} // namespace

class AppDelegateTest : public WizardTest {};

TEST_F (AppDelegateTest, ContinueAndGoBackWalkThroughTheSteps)
{
    auto& wizard = launch();
    // The first two steps share the page "intro" and differ in its text, so the page name cannot
    // tell them apart and the text is checked separately.
    const StepView welcome { 0, "Welcome to the Nuvora Installer", 0, false, true, "intro" };
    const StepView licence { 1, "Software License Agreement", 1, true, true, "intro" };
    const StepView ready { 2, "Ready to Install", 2, true, true, "destination" };

    expectShows (wizard, welcome);
    EXPECT_EQ (wizard.getIntroText(),
               "\n Welcome to the Quillet Installer. You will be guided through the steps necessary to install Quillet.");
    EXPECT_TRUE (wizard.isStepTextReached (0));
    EXPECT_FALSE (wizard.isStepTextReached (1));
    screenshot ("installer-0-welcome");

    press (wizard.getContinueButton());
    expectShows (wizard, licence);
    EXPECT_EQ (wizard.getIntroText(), "Licence text\n");
    screenshot ("installer-1-licence");

    press (wizard.getContinueButton());
    expectShows (wizard, ready);
    EXPECT_TRUE (wizard.isStepTextReached (2));
    screenshot ("installer-2-ready");

    // Back from step 2: the step 3 bubble turns grey again, its text stays black.
    press (wizard.getGoBackButton());
    expectShows (wizard, licence);
    EXPECT_TRUE (wizard.isStepTextReached (2));

    press (wizard.getGoBackButton());
    expectShows (wizard, welcome);

    // However often step 2 is entered, the standalone entry is listed once.
    goToStep (2);
    press (wizard.getGoBackButton());
    press (wizard.getContinueButton());
    expectShows (wizard, ready);
    EXPECT_THAT (strings (wizard.getDestinationNames()), ElementsAre (AppDelegate::standaloneEntry));
    // Walking back and forth must not ask the application to quit.
    EXPECT_TRUE (quitStatuses.empty());
}

TEST_F (AppDelegateTest, InstallsToSuccessWithAMovingBarAndFinishQuitsWithZero)
{
    auto& wizard = launch();
    goToStep (3);
    EXPECT_EQ (wizard.getTitleText(), "Installing Quillet");
    // The page may appear later than the title, so messages are run until it does. From then on
    // neither button may be enabled while the work is going on.
    ASSERT_TRUE (runMessagesUntil ([&] { return wizard.getVisiblePageName() == "installation"; }));
    EXPECT_TRUE (wizard.isBubbleBlue (3));
    EXPECT_FALSE (wizard.getContinueButton().isEnabled());
    EXPECT_FALSE (wizard.getGoBackButton().isEnabled());

    ASSERT_TRUE (waitForLastPage());
    expectShows (wizard, { 4, "Success", 4, false, true, "summary" });
    EXPECT_EQ (wizard.getContinueButton().getButtonText(), "Finish");
    screenshot ("installer-4-success");

    const auto& history = wizard.getProgressHistory();
    // The bar must really move: at least three values, none lower than the one before, the first
    // strictly between 0 and 1 and the last exactly 1. A bar that jumped from 0 straight to 1
    // would fail.
    ASSERT_GE (history.size(), 3u);
    EXPECT_TRUE (std::is_sorted (history.begin(), history.end()));
    EXPECT_GT (history.front(), 0.0);
    EXPECT_LT (history.front(), 1.0);
    EXPECT_EQ (history.back(), 1.0);

    // The first two paths belong to the system part below root and the third to the user part
    // below home, so both parts must have run.
    EXPECT_TRUE (fs::exists (root / "opt/quillet-art/quillet-art"));
    EXPECT_TRUE (fs::exists (root / "usr/local/share/Adobe/Plug-Ins/CC/Nuvora_Plugins"));
    EXPECT_TRUE (fs::exists (home / ".local/share/Adobe/Lightroom/External Editor Presets/Quillet Art.lrtemplate"));

    press (wizard.getContinueButton());
    // ElementsAre also checks the length: one quit request, with status 0.
    EXPECT_THAT (quitStatuses, ElementsAre (0));
}

TEST_F (AppDelegateTest, AFailedItemEndsOnTheFailurePage)
{
    // The plug-in folders go below this path, so creating them fails on Linux with error 20, not a
    // directory. The file must be there before the installation starts.
    writeFile (root / "usr/local/share/Adobe", "a file where a folder must go");
    auto& wizard = launch();
    goToStep (3);
    ASSERT_TRUE (waitForLastPage());

    expectShows (wizard, { 5, "Failure", 4, false, true, "failed" });
    EXPECT_EQ (wizard.getContinueButton().getButtonText(), "Quit");
    // The space after 20 keeps a longer number such as 201 from matching.
    EXPECT_THAT (strings (wizard.getLogLines()), Contains (HasSubstr ("Error: 20 ")));
    EXPECT_THAT (strings (wizard.getFailedItems()), Contains (HasSubstr ("Nuvora_Plugins")));
    // What could be installed was.
    EXPECT_TRUE (fs::exists (root / "opt/quillet-art/quillet-art"));
    screenshot ("installer-5-failure");

    press (wizard.getContinueButton());
    EXPECT_THAT (quitStatuses, ElementsAre (1));
}

TEST_F (AppDelegateTest, RefusedRightsReturnToStepTwoWithNothingInstalled)
{
    const struct
    {
        std::string standIn;  // script body; empty: no program at all
        const char* logLine;
    } cases[] = {
        { "exit 126", "Copy Rights Unsuccessful: 126" },
        { "exit 127", "Copy Rights Unsuccessful: 127" },
        { "exit 1", "Error Creating Initial Authorization: 1" },
        { "", "Error Creating Initial Authorization: 2" },
    };
    // The cases share root and home, so a file installed by one of them would also make the later
    // checks for empty folders fail.
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].logLine);
        options.alwaysElevate = true;
        options.elevationProgram = cases[i].standIn.empty() ? scratch / "missing-pkexec"
                                                            : writeStandIn (scratch.path(), "pkexec" + std::to_string (i), cases[i].standIn);
        auto& wizard = launch();
        goToStep (2);
        press (wizard.getContinueButton());
        ASSERT_TRUE (runMessagesUntil ([&] { return wizard.getLogLines().contains (cases[i].logLine); }));
        // The condition never holds, so this runs messages for the whole limit and the result is
        // ignored on purpose. A step change that arrived just after the log line would otherwise
        // be missed by the checks below.
        runMessagesUntil ([] { return false; }, 200);

        expectShows (wizard, { 2, "Ready to Install", 2, true, true, "destination" });
        EXPECT_TRUE (fs::is_empty (root));
        EXPECT_TRUE (fs::is_empty (home));
        // The next Continue asks again; it never jumps to "Success".
        EXPECT_TRUE (wizard.getProgressHistory().empty());
    }
}

TEST_F (AppDelegateTest, TheHelperStartedThroughTheElevationProgramInstallsTheSystemPart)
{
    // A stand-in that grants at once: it runs the helper it was given.
    options.alwaysElevate = true;
    // exec replaces the shell with the command it was given, so the helper's output and exit
    // status reach the wizard as if no program stood between them.
    options.elevationProgram = writeStandIn (scratch.path(), "pkexec-grants", "exec \"$@\"");
    auto& wizard = launch();
    goToStep (3);
    ASSERT_TRUE (waitForLastPage());
    EXPECT_EQ (wizard.getTitleText(), "Success");
    EXPECT_THAT (describeTree (root), Contains ("opt/quillet-art/quillet-art f 755"));
    EXPECT_TRUE (fs::exists (home / ".local/share/Adobe/Lightroom/External Editor Presets/Quillet Art.lrtemplate"));
}

TEST_F (AppDelegateTest, TheInstallationPageShowsTheBarPartWay)
{
    // A stand-in helper that reports half its items, pauses, then the rest.
    options.alwaysElevate = true;
    // The text follows the helper's report: Ready, the number of items, a line for each item, then
    // Finished. Three of six are reported before the pause, which leaves two seconds in which the
    // bar must stand between 0 and 1 and the picture can be taken. Nothing is copied below /opt.
    options.elevationProgram = writeStandIn (scratch.path(), "pkexec-slow",
                                             "echo Ready; echo 'Items: 6'; echo 'Installed: copy /opt/a'; "
                                             "echo 'Installed: copy /opt/b'; echo 'Installed: copy /opt/c'; sleep 2; "
                                             "echo 'Installed: copy /opt/d'; echo 'Installed: copy /opt/e'; "
                                             "echo 'Installed: copy /opt/f'; echo 'Finished: 0'");
    auto& wizard = launch();
    goToStep (3);
    // Waiting only for the first movement stops well before the end, as the pause holds the
    // remaining lines back.
    ASSERT_TRUE (runMessagesUntil ([&] { return wizard.getProgress() > 0.0; }));
    EXPECT_EQ (wizard.getVisiblePageName(), "installation");
    EXPECT_LT (wizard.getProgress(), 1.0);
    EXPECT_TRUE (wizard.isStepTextReached (3));
    screenshot ("installer-3-installing");
    ASSERT_TRUE (waitForLastPage());
    EXPECT_EQ (wizard.getTitleText(), "Success");
}

TEST_F (AppDelegateTest, ListsTheHostsFoundInTheDesktopEntries)
{
    // One entry found both by its name and by its id, one by name, one rejected.
    const auto entries = fs::path (std::getenv ("XDG_DATA_HOME")) / "applications";
    writeFile (entries / "com.adobe.Photoshop.desktop", "[Desktop Entry]\nType=Application\nName=Adobe Photoshop 2024\n");
    writeFile (entries / "lightroom.desktop", "[Desktop Entry]\nType=Application\nName=Lightroom Classic\n");
    writeFile (entries / "com.adobe.pse.desktop", "[Desktop Entry]\nType=Application\nName=Photoshop Elements Organizer\n");
    // GIMP 2.10 by the program its entry starts.
    writeFile (entries / "gimp.desktop", "[Desktop Entry]\nType=Application\nName=GNU Image Manipulation Program\nExec=gimp-2.10 %U\n");

    auto& wizard = launch();
    EXPECT_THAT (strings (wizard.getLogLines()), Contains ("A data batch has been received"));
    goToStep (2);
    // The standalone entry comes first. The organizer is missing although its id starts with
    // com.adobe, and GIMP appears under its short name, not the Name of its desktop entry.
    EXPECT_THAT (strings (wizard.getDestinationNames()),
                 ElementsAre (AppDelegate::standaloneEntry, "Adobe Photoshop 2024", "Lightroom Classic", "GIMP"));
    screenshot ("installer-2-ready-with-hosts");
    // The entries would be found by later tests too, and the walk through the steps expects the
    // standalone entry alone.
    fs::remove_all (entries);
}

TEST_F (AppDelegateTest, AMissingBundleIsAFailureNotASuccess)
{
    // The wizard still starts without a bundle; the error shows only once the installation is
    // tried, and the root stays empty.
    options.bundle = scratch / "no-bundle-here";
    auto& wizard = launch();
    goToStep (3);
    ASSERT_TRUE (waitForLastPage());
    EXPECT_EQ (wizard.getTitleText(), "Failure");
    EXPECT_THAT (strings (wizard.getFailedItems()), Contains (HasSubstr ("no bundle at")));
    EXPECT_TRUE (fs::is_empty (root));
}
