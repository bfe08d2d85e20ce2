// The main window under the test's X server: start-up, size, menus and the
// window-state flag.
#include "QuilletVersion.h"
#include "app/AppSettingsKeys.h"
#include "app/GenericAppComponent.h"
#include "app/InitialContentSize.h"
#include "app/NuvoMainWindow.h"
#include "app/Quillet.h"
#include "platform/AppFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace keys = quillet::app::settingsKeys;

namespace
{
// Has the signature JUCE expects of an application factory; the caller owns the new object.
juce::JUCEApplicationBase* createQuillet() { return new Quillet(); }

// SetUp creates the application but leaves initialise to the tests, so that a test can first write
// the settings that start-up will read. Until initialise has run, component() has no main
// component to return.
class NuvoMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run -a)";
        // Without this, window states and flags saved by an earlier test would decide how the next
        // one starts.
        settingsFile().deleteFile();
        // The flag is static and outlives the application object, so a value left by an earlier
        // test in the same process has to be cleared.
        NuvoMainWindow::setWindowStateRestored (false);
        framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        juce::JUCEApplicationBase::createInstance = &createQuillet;
        application.reset (static_cast<Quillet*> (createQuillet()));
    }

    void TearDown() override
    {
        // The application goes first, while JUCE is still running, because its windows need the
        // framework to close. After a skipped SetUp both pointers are empty and the resets do
        // nothing.
        application.reset();
        framework.reset();
    }

    static juce::File settingsFile()
    {
        return quillet::platform::applicationConfigFolder ("Quillet Art").getChildFile ("Quillet Art.plist");
    }

    // Writes one setting through a properties file of its own, to the path the application uses.
    // Call it before initialise, or start-up will not see the value.
    static void writeSetting (const juce::String& key, const juce::String& value)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Quillet Art";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile file (settingsFile(), options);
        file.setValue (key, value);
        // Saved explicitly, so that a failed write shows up as a test failure.
        ASSERT_TRUE (file.save());
    }

    static void runMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    GenericAppComponent& component() { return *application->getMainComponent(); }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
    std::unique_ptr<Quillet> application;
};

TEST_F (NuvoMainWindowTest, StartsTitledWithTheComputedSizeAndLimits)
{
    application->initialise ({});
    auto* window = application->getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Quillet Art");
    EXPECT_TRUE (window->isVisible());
    // SetUp cleared this flag, so start-up itself must have set it.
    EXPECT_TRUE (NuvoMainWindow::isWindowStateRestored());

    const auto& workArea = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // A width of zero means that the screen does not count as large, and the other branch applies.
    if (const auto large = quillet::app::largeScreenWindowSize (workArea.getWidth(), workArea.getHeight()); large.width > 0)
    {
        // A big screen: 80 % of its work area, centred.
        EXPECT_EQ (window->getBounds(), workArea.withSizeKeepingCentre (large.width, large.height));
    }
    else
    {
        // This size is for the content, so it is compared with the component and not with the
        // window around it.
        const auto expected = quillet::app::initialContentSize (
            quillet::app::totalUserAreaWidth (juce::Desktop::getInstance().getDisplays()));
        EXPECT_EQ (component().getWidth(), expected.width);
        // The window's minimum height may make the content taller, never shorter.
        EXPECT_GE (component().getHeight(), expected.height);
    }
    EXPECT_GE (window->getHeight(), NuvoMainWindow::minimumHeight);

    auto* constrainer = window->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 1024);
    EXPECT_EQ (constrainer->getMinimumHeight(), 660);
    EXPECT_EQ (constrainer->getMaximumWidth(), 15000);
    EXPECT_EQ (constrainer->getMaximumHeight(), 15000);
    // Asks for far less than the minimum; the constrainer must raise 300 x 200 to at least 1024 x
    // 660.
    window->setBoundsConstrained ({ 10, 10, 300, 200 });
    EXPECT_GE (window->getWidth(), 1024);
    EXPECT_GE (window->getHeight(), 660);

    auto* settings = component().getSettings();
    ASSERT_NE (settings, nullptr);
    // The defaults given here, false and 0, differ from the expected values, so a missing key
    // cannot pass.
    EXPECT_TRUE (settings->getBoolValue (keys::freshProject, false));
    EXPECT_EQ (settings->getIntValue (keys::lastVersionNumber, 0), quillet::version::packed);
    EXPECT_EQ (settings->getFile(), settingsFile());

    // The second and third phases: the component becomes ready for documents.
    EXPECT_FALSE (component().isFullyInitialised());
    // The later phases need the message loop, which has not run since initialise returned; 50
    // turns of 20 ms allow about one second.
    for (int i = 0; i < 50 && ! component().isFullyInitialised(); ++i)
        runMessages (20);
    EXPECT_TRUE (component().isFullyInitialised());
    EXPECT_FALSE (component().isBusyForOpening());
}

TEST_F (NuvoMainWindowTest, AboutEndsTheHelpMenu)
{
    application->initialise ({});
    const auto names = component().getMenuBarNames();
    ASSERT_EQ (names, (juce::StringArray { "File", "Edit", "Window", "Help" }));

    // Index 3 is the place of Help in the list asserted above, which is why a different list ends
    // the test there.
    const auto help = component().getMenuForIndex (3, "Help");
    juce::String lastText;
    // Each item overwrites the text, so the last one remains. A separator has no text, so one at
    // the end of the menu would fail the check as well.
    for (juce::PopupMenu::MenuItemIterator items (help); items.next();)
        lastText = items.getItem().text;
    EXPECT_EQ (lastText, "About Quillet Art");
}

TEST_F (NuvoMainWindowTest, SavedStateIsRestoredAndMovesBeforeTheRestoreAreNotSaved)
{
    // Left, top, width and height. The size is above the 1024 x 660 minimum, so the limits leave
    // it unchanged and the bounds can be compared exactly.
    const juce::String saved = "120 80 1100 700";
    writeSetting (keys::windowSavedState, saved);

    application->initialise ({});
    auto* window = application->getMainWindow();
    ASSERT_NE (window, nullptr);
    // Construction centred and sized the window before restoring: none of that was saved.
    EXPECT_EQ (component().getSettings()->getValue (keys::windowSavedState), saved);
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (120, 80, 1100, 700));

    // With the flag cleared, a move is not written; once set, it is.
    NuvoMainWindow::setWindowStateRestored (false);
    window->setTopLeftPosition (300, 200);
    EXPECT_EQ (component().getSettings()->getValue (keys::windowSavedState), saved);
    NuvoMainWindow::setWindowStateRestored (true);
    window->setTopLeftPosition (310, 210);
    // Compares just the start, so anything that follows the four numbers is allowed. The move
    // changes the position and keeps the size.
    EXPECT_TRUE (component().getSettings()->getValue (keys::windowSavedState).startsWith ("310 210 1100 700"));
    // The new state must have reached the disk as well as the settings in memory, although the
    // test never asks for a save.
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("310 210 1100 700"));
}

TEST_F (NuvoMainWindowTest, UnreadableSavedStateKeepsTheCentredWindow)
{
    writeSetting (keys::windowSavedState, "not a window state");
    application->initialise ({});
    auto* window = application->getMainWindow();
    ASSERT_NE (window, nullptr);
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Only the centre is compared, so this holds whichever size start-up chose for the screen.
    EXPECT_EQ (window->getBounds().getCentre(), area.getCentre());
}

TEST_F (NuvoMainWindowTest, QuitRemembersFullScreenAndRemovesTheUneditedCopy)
{
    application->initialise ({});
    const auto unedited = quillet::platform::applicationDataFolder ("Quillet Art").getChildFile ("origBeforeEdit.tmp");
    // Puts a file where the quit is expected to find and delete it; its content plays no part
    // here.
    ASSERT_TRUE (unedited.replaceWithText ("raw"));

    // Called directly, without running the message loop afterwards: the application lives until
    // TearDown, so its component and settings can still be read below.
    application->systemRequestedQuit();
    EXPECT_TRUE (component().isQuitRequested());
    EXPECT_FALSE (unedited.exists());
    EXPECT_TRUE (component().getSettings()->containsKey (keys::windowSavedStateFullScreen));
    // The default is true, so false has to come from a stored value: the window was not full
    // screen.
    EXPECT_FALSE (component().getSettings()->getBoolValue (keys::windowSavedStateFullScreen, true));
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}
} // namespace
