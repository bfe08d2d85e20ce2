// The real window's commands, menus, keys, drops and panel toggle, driven
// through the command manager and the window's own key dispatch.
// QUILLET_TEST_RUN_SERIAL: it checks which component has the keyboard
// focus, which another test's window opening at the same time takes.
#include "app/AppCommands.h"
#include "app/AppSettingsKeys.h"
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "app/PresetBrowserController.h"
#include "layers/QuilletEffect.h"
#include "layers/tools/SxBrushTool.h"
#include "tests/app/MainWindowTestSupport.h"

using namespace quillet::test;
namespace commands = quillet::app::commands;

namespace
{
// Adds helpers that ask the component what is active, send keys through the window's peer, and
// wait for the two sliding panels to come to rest.
class MainWindowCommands : public MainWindowTest
{
protected:
    // Asks the component directly, without the command manager. The info starts with no flags set,
    // so a command counts as active unless getCommandInfo marks it disabled, and an id that the
    // component leaves untouched would count as active too.
    bool isActive (juce::CommandID id)
    {
        juce::ApplicationCommandInfo info (id);
        component().getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    // Keeps the order of allIds, so an expected list has to follow that order.
    juce::Array<juce::CommandID> activeIds()
    {
        juce::Array<juce::CommandID> active;
        for (auto id : commands::allIds())
            if (isActive (id))
                active.add (id);
        return active;
    }

    /** The texts of a menu's items, separators as "-". */
    juce::StringArray menuTexts (int index)
    {
        juce::StringArray texts;
        // The menu is chosen by its index alone, as the name passed is empty.
        const auto menu = component().getMenuForIndex (index, {});
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            texts.add (items.getItem().isSeparator ? juce::String ("-") : items.getItem().text);
        return texts;
    }

    /** A key as the window receives it: through the peer, so that the key
        mappings see it before the component does. */
    void pressKey (const juce::KeyPress& key)
    {
        auto* peer = component().getPeer();
        // A failed assertion in a helper leaves the helper but not the test that called it.
        ASSERT_NE (peer, nullptr);
        component().grabKeyboardFocus();
        peer->handleKeyPress (key);
        run (50);
    }

    /** Waits (at most ten seconds) until neither panel has moved for a
        while: a busy machine delivers the finishing timers late. */
    void waitForPanels()
    {
        auto where = [this] {
            return std::make_pair (component().getLayout()->getEffectPanel().getBounds(),
                                   component().getLayout()->getPresetPanel().getBounds());
        };
        // Gives a slide time to begin. Without this, panels that have not started to move yet
        // could be taken for panels at rest.
        run (200);
        auto last = where();
        // Rest means four equal readings in a row, 100 ms apart, with the preset browser not
        // sliding. One movement after three equal readings sets the count back to 0. After 100
        // rounds the wait gives up without a failure, and the caller's own checks decide.
        for (int still = 0, waited = 0; still < 4 && waited < 10000; waited += 100)
        {
            run (100);
            const auto now = where();
            still = (now == last && ! component().getPresetBrowser()->getBrowser().isSliding()) ? still + 1 : 0;
            last = now;
        }
    }

    bool effectPanelOpen() { return component().getLayout()->isEffectPanelOpen(); }
    bool presetsShown() { return component().getPresetBrowser()->getBrowser().isShown(); }
    // Falls back to true, so a setting that is not stored reads as an open panel.
    bool rememberedEffectPanel() { return component().getSettings()->getBoolValue (quillet::app::settingsKeys::effectControlComponentOpened, true); }
};
} // namespace

// Compares the exact set of commands active without a photo, then the menu texts, then the
// commands that a photo adds and the key mappings.
TEST_F (MainWindowCommands, ActivationMenusAndKeysFollowThePhoto)
{
    using Ids = juce::Array<juce::CommandID>;
    EXPECT_EQ (activeIds(), (Ids { 0x2011, 0x5000, 0x5002, 0x2010, 0x3005, 0x4008, 0x4005, 0x4006 }));
    EXPECT_EQ (menuTexts (0), juce::StringArray ({ "Get Photo...", "Save Photo...", "-", "Save Preset", "-", "Preferences", "-", "Print", "-", "Quit" }));
    EXPECT_EQ (menuTexts (1), juce::StringArray ({ "Undo", "Redo" })) << "the framework's own edit items drop out";
    EXPECT_EQ (menuTexts (2), juce::StringArray ({ "Zoom In", "Zoom Out", "Fit In Window", "Actual Size", "-", "Hide Panels" }));
    EXPECT_EQ (menuTexts (3), juce::StringArray ({ "Reveal Preset Folder", "-", "Nuvora Info", "Check for Updates", "Nuvora Products", "-", "About Quillet Art" }));

    openPhoto();
    // Asks just that these commands are active once a photo is open. It makes no claim about
    // commands outside the list.
    for (auto id : { 0x2000, 0x2001, 0x2002, 0x2003, 0x2009, 0x2012, 0x3001, 0x3004, 0x5001, 0x11101 })
        EXPECT_TRUE (isActive (id)) << std::hex << id;

    auto& mappings = *component().getCommandManager().getKeyMappings();
    constexpr int cmd = juce::ModifierKeys::commandModifier;
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('s', cmd, 0)), 0x2001);
    // Shift makes this a different command from the plain shortcut above it, so the modifiers have
    // to match as well as the letter.
    EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('s', cmd | shift, 0)), 0x2000);
    EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('z', cmd | shift, 0)), 0x2003);
    EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('o', cmd, 0)), 0x2011);
    EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress (juce::KeyPress::tabKey)), 0x3005);
    EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('q', cmd, 0)), juce::StandardApplicationCommandIDs::quit);
}

// Follows the panels through one long sequence in which each toggle starts from the state the last
// one left. The waits in between matter, because a toggle made during a slide is ignored.
TEST_F (MainWindowCommands, TabTogglesBothPanelsOnceAndOnlyWithAPhoto)
{
    waitForPanels();
    ASSERT_TRUE (effectPanelOpen());
    ASSERT_TRUE (presetsShown());

    // No photo: Tab does nothing, the menu item still works.
    pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    waitForPanels();
    EXPECT_TRUE (effectPanelOpen());
    // false makes the command run before the call returns, and the result tells whether it was
    // carried out. This is how the menu item is tried without opening a menu.
    EXPECT_TRUE (component().getCommandManager().invokeDirectly (commands::hidePanels, false));
    waitForPanels();
    EXPECT_FALSE (effectPanelOpen());
    EXPECT_FALSE (presetsShown());
    // The toggle has to store the new state as well as move the panel, just as the arrow buttons
    // do.
    EXPECT_FALSE (rememberedEffectPanel());
    EXPECT_TRUE (component().getCommandManager().invokeDirectly (commands::hidePanels, false));
    waitForPanels();
    EXPECT_TRUE (effectPanelOpen());
    EXPECT_TRUE (rememberedEffectPanel());

    openPhoto();
    waitForPanels();
    pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    waitForPanels();
    EXPECT_FALSE (effectPanelOpen()) << "one press, one toggle";
    EXPECT_FALSE (presetsShown());
    pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    waitForPanels();
    EXPECT_TRUE (effectPanelOpen());
    EXPECT_TRUE (presetsShown());

    // One panel hidden: the toggle shows it rather than hiding the other.
    component().getPresetBrowser()->getBrowser().slideOut();
    // The browser must have finished sliding out, or the key press would be dropped as a toggle
    // during movement.
    waitForPanels();
    pressKey (juce::KeyPress (juce::KeyPress::tabKey));
    waitForPanels();
    EXPECT_TRUE (effectPanelOpen());
    EXPECT_TRUE (presetsShown());

    // A second toggle while the panels still move is dropped.
    component().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
    component().togglePanels();
    waitForPanels();
    EXPECT_FALSE (effectPanelOpen());
    EXPECT_FALSE (presetsShown());
    component().togglePanels(); // open again for the tests after this one
    waitForPanels();
}

// Holding space swaps in the pan tool and releasing it restores the tool before. A release whose
// press was ignored has nothing to restore, so it must leave the current tool alone.
TEST_F (MainWindowCommands, ASpaceReleaseAfterAnIgnoredPressKeepsTheTool)
{
    openPhoto();
    auto* effect = dynamic_cast<QuilletEffect*> (component().getCurrentEffect());
    ASSERT_NE (effect, nullptr);
    SxTool* brush = effect->getBrushOffTool();
    // Sets a known tool that is not the pan tool, so that a wrong switch shows up in the
    // comparisons below.
    component().setCurrentTool (brush);

    // Preferences are up: the press is ignored, and so is the release.
    component().openPreferences();
    run (50);
    EXPECT_FALSE (component().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    component().closePreferences();
    // The panel disappears when its slide ends, so this polls for up to 50 times 20 ms, about a
    // second, and stops as soon as it is gone.
    for (int i = 0; i < 50 && component().getPreferences() != nullptr; ++i)
        run (20);
    ASSERT_EQ (component().getPreferences(), nullptr);
    // Plays the part of the release: the framework passes false when a key goes up.
    component().keyStateChanged (false);
    EXPECT_EQ (component().getCurrentTool(), brush);
    EXPECT_FALSE (component().isSpaceHeld());

    // A real hold comes back to the tool it replaced.
    EXPECT_TRUE (component().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (component().getCurrentTool(), component().getPanTool());
    component().keyStateChanged (false);
    EXPECT_EQ (component().getCurrentTool(), brush);
}

// Opens Preferences by its command and closes it with its own button, then checks that saving is
// possible again both as a command and as a tool-bar button.
TEST_F (MainWindowCommands, AfterPreferencesSaveIsActiveAgain)
{
    openPhoto();
    ASSERT_TRUE (isActive (commands::savePhoto));
    ASSERT_TRUE (component().getCommandManager().invokeDirectly (commands::preferences, false));
    run (50);
    ASSERT_NE (component().getPreferences(), nullptr);
    EXPECT_FALSE (component().getLayout()->getSaveButton().isEnabled());

    // Tries the component ID first and then the name, since a button can carry its identifier in
    // either.
    auto* done = dynamic_cast<juce::Button*> (component().getPreferences()->findChildWithID ("savePreferenceDoneButton"));
    if (done == nullptr)
        for (auto* child : component().getPreferences()->getChildren())
            if (child->getName() == "savePreferenceDoneButton")
                done = dynamic_cast<juce::Button*> (child);
    ASSERT_NE (done, nullptr);
    run (400); // the drop-in slide ends first
    done->triggerClick();
    // The click is posted and the panel slides out before it goes, so this polls for up to two
    // seconds.
    for (int i = 0; i < 100 && component().getPreferences() != nullptr; ++i)
        run (20);
    EXPECT_EQ (component().getPreferences(), nullptr);
    EXPECT_TRUE (isActive (commands::savePhoto));
    EXPECT_TRUE (component().getLayout()->getSaveButton().isEnabled());
}

TEST_F (MainWindowCommands, DropsOpenPhotosAndProjectsOnlyWhenNothingIsBusy)
{
    openPhoto();
    // Remembered so that a refused drop can be recognised by the file staying the same.
    const auto first = component().getImageFile();
    const auto folder = juce::File (testRootFolder()).getChildFile ("drops");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    const auto notes = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (notes.replaceWithText ("not a photo"));
    const auto project = folder.getChildFile ("saved.nvp");
    // Has the extension of a project but not the content, so it is chosen as a project by name and
    // then fails to open.
    ASSERT_TRUE (project.replaceWithText ("not a photo either"));
    const auto photo = folder.getChildFile ("dropped.png");
    {
        // The inner block closes the stream before the file is used, so the drop finds a complete
        // picture on disk.
        juce::Image pixels (juce::Image::RGB, 24, 16, true);
        juce::FileOutputStream out (photo);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, out));
    }

    EXPECT_TRUE (component().isInterestedInFileDrag ({ project.getFullPathName() }));
    EXPECT_FALSE (component().isInterestedInFileDrag ({ notes.getFullPathName() }));

    // A project is never decoded as a photo: this one is no project, and
    // says so.
    component().filesDropped ({ project.getFullPathName(), photo.getFullPathName() }, 5, 5);
    run (50);
    // The photo dropped behind the project is not opened either: the failed project leaves the
    // first photo in place.
    EXPECT_EQ (component().getImageFile(), first);
    EXPECT_TRUE (dismissAlert ("openProjectAlert"));

    // While a preview renders every drop is refused.
    component().renderNow();
    ASSERT_TRUE (component().isRendering());
    component().filesDropped ({ photo.getFullPathName() }, 5, 5);
    EXPECT_EQ (component().getImageFile(), first);
    // The render has to end before the next drop, which would otherwise be refused like the one
    // above.
    waitForPreview();

    // The text file in front is passed over and the photo behind it is opened, so one unsuitable
    // file does not spoil the whole drop.
    component().filesDropped ({ notes.getFullPathName(), photo.getFullPathName() }, 5, 5);
    EXPECT_EQ (component().getImageFile(), photo);
    waitForPreview();
}

TEST_F (MainWindowCommands, CommandsOfInactiveStateDoNothing)
{
    // Save and Print without a photo: the command manager refuses them, and
    // the component does nothing when asked past it.
    EXPECT_FALSE (component().getCommandManager().invokeDirectly (commands::savePhoto, false));
    // perform answers true because it knows the command, even though there is nothing to save. The
    // checks below show that nothing came of it.
    EXPECT_TRUE (component().perform (juce::ApplicationCommandTarget::InvocationInfo (commands::savePhoto)));
    EXPECT_TRUE (component().perform (juce::ApplicationCommandTarget::InvocationInfo (commands::print)));
    run (100);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_FALSE (component().isImageLoaded());
}

namespace
{
/** A component of a product that has a support address. */
struct ProductWithSupport : public GenericAppComponent
{
    juce::String getProductName() const override { return "Quillet Art"; }
    juce::String getSupportAddress() const override { return "help@example.org"; }
};
} // namespace

// Uses a plain test without the main window, so it starts the framework itself. A script named
// xdg-open is put in front on the search path and records the arguments it receives.
TEST (SupportMailCommand, EmailSupportHandsTheOpenerOneEncodedAddress)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File (testRootFolder()).getChildFile ("support-opener");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    const auto record = folder.getChildFile ("arguments.txt");
    const auto script = folder.getChildFile ("xdg-open");
    // The script writes the argument count and then the arguments, one per line, to a temporary
    // file and renames it at the end. The wait below looks just for the file's existence, so the
    // record must not appear half written.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName() + ".tmp\"\nmv \""
                                         + record.getFullPathName() + ".tmp\" \"" + record.getFullPathName() + "\"\n",
                                         false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));
    const juce::String savedPath (std::getenv ("PATH"));
    ::setenv ("PATH", (folder.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

    {
        ProductWithSupport component;
        component.emailSupport();
    }
    // Waits up to 200 times 25 ms, five seconds, for the separate process. The search path is put
    // back after that, so the script can be found until it has run.
    for (int i = 0; i < 200 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (25);
    ::setenv ("PATH", savedPath.toRawUTF8(), 1);

    juce::StringArray lines;
    lines.addLines (record.loadFileAsString());
    lines.removeEmptyStrings();
    const auto expected = "mailto:help@example.org?subject=Request%20For%20Service%20%3A%20Quillet%20Art%20%20Platform%20%3A%20"
                          + juce::String (juce::URL::addEscapeChars (juce::SystemStats::getOperatingSystemName(), true));
    // The leading 1 is the argument count: the whole mail link arrives as one argument and is not
    // split at its spaces, which are encoded as %20.
    EXPECT_EQ (lines, juce::StringArray (juce::String ("1"), expected));
}

TEST_F (MainWindowCommands, KeysReachTheCommandsWhenNothingHasTheFocus)
{
    openPhoto();
    waitForPanels();
    if (! effectPanelOpen() || ! presetsShown())
        component().togglePanels();
    waitForPanels();
    ASSERT_TRUE (effectPanelOpen());
    pointerOverWindow();
    // As after a dialog closed: the window itself gets the key.
    juce::Component::unfocusAllComponents();
    auto* peer = component().getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
    waitForPanels();
    EXPECT_FALSE (effectPanelOpen());
    // X's focus events for the window may still be on their way on a busy
    // machine: the content has the focus within three seconds.
    for (int waited = 0; waited < 3000 && ! component().hasKeyboardFocus (true); waited += 20)
        run (20);
    EXPECT_TRUE (component().hasKeyboardFocus (true)) << "the content took the focus back";
}
