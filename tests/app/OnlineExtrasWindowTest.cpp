// The online extras in the real window, with every address on a loopback
// server: the news badge and list, a page opened through the desktop's
// opener, the notification over the window after the first preview, the
// newsletter sign-up request, and a picture sent to another of the maker's
// programs. Screenshots of each go to build/online-screenshots/.
#include "app/MainLayout.h"
#include "app/OnlineExtras.h"
#include "online/OnlineSettingsKeys.h"
#include "online/SxAdvertisementClass.h"
#include "online/SxNewsController.h"
#include "online/SxEmailSignupDialog.h"
#include "online/SxProShareController.h"
#include "platform/AppFolders.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/online/OnlineTestSupport.h"
#include "ui/SxNotifyButton.h"

namespace
{
using quillet::test::RecordingHttpServer;
namespace keys = quillet::online::settingsKeys;

/** A program standing in for another: records its arguments, one a line. */
juce::File makeRecorder (const juce::File& program, const juce::File& record)
{
    // Prints the argument count and then each argument on its own line. The text goes to a ".part"
    // file that is renamed at the end, so a test waiting for the record to exist finds it
    // complete, not half written. Line ends are forced to a bare newline, as a carriage return
    // after "/bin/sh" would stop the script from starting.
    program.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName() + ".part\"\nmv \""
                                 + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                             false, false, "\n");
    // Without the execute bit the file could not be launched as a program.
    program.setExecutePermission (true);
    return program;
}

juce::StringArray recordedArguments (const juce::File& record)
{
    juce::StringArray lines;
    lines.addLines (record.loadFileAsString().trimEnd());
    return lines;
}

// Prepares everything the window will look for before the base class opens it: served files,
// settings, a changed PATH and a desktop entry. The server is a member, so it outlives the window,
// which TearDown closes first.
class OnlineExtrasWindowTest : public quillet::test::MainWindowTest
{
protected:
    void SetUp() override
    {
        // A skip here leaves the server null and savedPath empty. GoogleTest still calls TearDown
        // afterwards, which is why that method tests savedPath.
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run -a)";
        server = std::make_unique<RecordingHttpServer> (RecordingHttpServer::Kind::https, quillet::test::freshFolder ("window-server"));
        ASSERT_TRUE (server->isRunning());
        const juce::Colour colours[] = { juce::Colours::teal, juce::Colours::crimson };
        juce::String list;
        for (int i = 0; i < 2; ++i)
        {
            const auto id = "story" + juce::String (i + 1);
            server->serve ("/items/" + id + ".xml",
                           quillet::test::plist ({ { "newsID", juce::String (i + 1) },
                                                   { "imageURL", server->address ("/pictures/" + id + ".png") },
                                                   { "navigateToURL", "https://example.com/news/" + id } }));
            server->serve ("/pictures/" + id + ".png", quillet::test::pngBytes (375, 127, colours[i]));
            list << server->address ("/items/" + id + ".xml") << "\n";
        }
        // The list is plain text with one item address a line, in the order story1, story2. The
        // test relies on this order when it clicks item 0.
        server->serve ("/news_inapp/desktop.newslist", list);
        server->serve ("/notify/MacOS.nuvoNotification",
                       quillet::test::plist ({ { "notificationID", "welcome" },
                                               { "imageURL", server->address ("/pictures/offer.png") },
                                               { "navigateToURL", "https://example.com/offer" } }));
        server->serve ("/pictures/offer.png", quillet::test::pngBytes (400, 260, juce::Colours::gold));
        server->serve ("/signup", "ok");

        // The addresses and the certificate, as a user's settings would hold them.
        // Written as plain XML: a properties object would start the
        // framework's timer thread before the framework is up.
        juce::PropertySet settings;
        settings.setValue (keys::newsListAddress, server->address ("/news_inapp/desktop.newslist"));
        settings.setValue (keys::notificationFeedAddress, server->address ("/notify/MacOS.nuvoNotification"));
        settings.setValue (keys::newsletterAddress, server->address ("/signup"));
        settings.setValue (keys::onlineTrustedCertificates, server->certificateFile().getFullPathName());
        const auto settingsFile = quillet::platform::applicationConfigFolder ("Quillet Art").getChildFile ("Quillet Art.plist");
        // Has to be on disk before the base SetUp at the end, because the window opened there is
        // meant to start with these addresses.
        ASSERT_TRUE (settings.createXml ("PROPERTIES")->writeTo (settingsFile));

        // Another of the maker's programs, and the desktop's page opener.
        bin = quillet::test::freshFolder ("window-bin");
        opener = bin.getChildFile ("opened.txt");
        received = bin.getChildFile ("received.txt");
        // Named like the desktop's real opener and put in a folder that leads PATH, so page
        // openings are recorded and no browser starts.
        makeRecorder (bin.getChildFile ("xdg-open"), opener);
        // The space in the program's name makes the quotes in the Exec line below necessary;
        // unquoted, "quillet" would be taken as the program and "vision" as its argument.
        const auto vision = makeRecorder (bin.getChildFile ("quillet vision"), received);
        const auto applications = quillet::platform::userDataRoot().getChildFile ("applications");
        applications.createDirectory();
        applications.getChildFile ("com.nuvorasoftware.quilletvision.desktop")
            .replaceWithText ("[Desktop Entry]\nType=Application\nName=Quillet Vision\nExec=\"" + vision.getFullPathName() + "\" %U\n");
        // Kept so TearDown can restore it. The new folder goes in front of the old value, not in
        // its place, so ordinary tools such as the screenshot command are still found.
        savedPath = std::getenv ("PATH");
        ::setenv ("PATH", (bin.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

        // Comes last: component() and the helpers built on it are usable only after this call.
        MainWindowTest::SetUp();
    }

    void TearDown() override
    {
        // The window closes while PATH still leads to the recorders; only then is the old PATH put
        // back. An empty savedPath means SetUp stopped early and PATH was not touched.
        MainWindowTest::TearDown();
        if (savedPath.isNotEmpty())
            ::setenv ("PATH", savedPath.toRawUTF8(), 1);
    }

    // Runs the window in 20 ms steps until the condition holds. The limit adds up the steps asked
    // for, not the time that really passed, so the default allows 1000 steps and a slow machine
    // may take longer than 20 s. The condition is tested once more after the last step, and it may
    // be called many times, so it must bear repetition.
    bool waitFor (const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 20)
        {
            if (condition())
                return true;
            run (20);
        }
        return condition();
    }

    // Lets the window settle, then has the external "import" command capture the whole screen.
    // Pictures are a by-product: if the command can't be started, the test goes on without a
    // failure.
    void screenshot (const juce::String& name)
    {
        run (300);
        const auto folder = juce::File (QUILLET_SOURCE_DIR).getChildFile ("build/online-screenshots");
        folder.createDirectory();
        juce::ChildProcess import;
        if (import.start (juce::StringArray { "import", "-window", "root", folder.getChildFile (name + ".png").getFullPathName() }))
            import.waitForProcessToFinish (20000);
    }

    // Dereferences without a check, so a test should first make sure that the window has its
    // online extras.
    quillet::app::OnlineExtras& online() { return *component().getOnlineExtras(); }

    std::unique_ptr<RecordingHttpServer> server;
    // The opener and received files don't exist until a recorder has run, so their appearance is
    // the sign that a program was launched.
    juce::File bin, opener, received;
    juce::String savedPath;
};
} // namespace

// One long run through a single window. The order matters: the notification must be seen waiting
// before the first photo opens, and the picture sent at the end comes from that photo.
TEST_F (OnlineExtrasWindowTest, NewsNotificationSignupAndSendToAppWorkInTheWindow)
{
    // The online extras are fetched only after initialisation has finished; the pointers taken
    // below depend on it.
    ASSERT_TRUE (waitFor ([&] { return component().isFullyInitialised(); }));
    ASSERT_NE (component().getOnlineExtras(), nullptr);
    auto& newsButton = component().getLayout()->getNewsButton();
    EXPECT_TRUE (newsButton.isVisible());

    // The badge counts the two new items.
    ASSERT_TRUE (waitFor ([&] { return newsButton.getBadgeText() == "2" && newsButton.isBadgeShowing(); }));
    screenshot ("news-badge");

    // The list shows both pictures; a click opens the page through the opener.
    newsButton.triggerClick();
    auto* news = online().getNews();
    // The popover pointer may still be null just after the click, so the condition tests it before
    // asking whether it shows.
    ASSERT_TRUE (waitFor ([&] { return news->getPopover() != nullptr && news->getPopover()->isPopupShowing(); }));
    ASSERT_EQ (news->getPopover()->getNumItems(), 2);
    // Opening the list is enough to clear the badge; no item has been clicked yet.
    EXPECT_FALSE (newsButton.isBadgeShowing());
    screenshot ("news-popover");
    news->getPopover()->getItemButton (0)->triggerClick();
    ASSERT_TRUE (waitFor ([&] { return opener.existsAsFile(); }, 10000));
    EXPECT_EQ (recordedArguments (opener), juce::StringArray ({ "1", "https://example.com/news/story1" }));
    EXPECT_TRUE (waitFor ([&] { return ! news->getPopover()->isPopupShowing(); }));

    // The notification waits, then shows over the window after the first preview.
    auto* notifications = online().getNotifications();
    // Having arrived and being shown are separate states: the notification is held here, and
    // nothing covers the window until a preview has been drawn.
    ASSERT_TRUE (waitFor ([&] { return notifications->getWaiting() != nullptr; }));
    EXPECT_FALSE (notifications->isShowing());
    openPhoto();
    ASSERT_TRUE (waitFor ([&] { return notifications->isShowing(); }));
    EXPECT_EQ (notifications->getBounds(), component().getLocalBounds());
    // The stored value is the notificationID served in SetUp.
    EXPECT_EQ (component().getSettings()->getValue (keys::lastNotifyValue), "welcome");
    screenshot ("notification");
    notifications->closeNotification();
    EXPECT_FALSE (notifications->isShowing());
    EXPECT_FALSE (notifications->getReminderFolder().getChildFile ("welcome.nuvoNotification").exists());
    // A second preview in the same run must not bring the notification back.
    component().renderNow();
    waitForPreview();
    EXPECT_FALSE (notifications->isShowing()); // once a run

    // The share list offers the sign-up and the maker's other programs.
    component().showSharePopover();
    auto* shareList = component().getSharePopover();
    ASSERT_NE (shareList, nullptr);
    ASSERT_EQ (shareList->getNumItems(), 6);
    EXPECT_TRUE (shareList->getItemButton (3)->isEnabled()); // "Newsletter Signup"
    EXPECT_TRUE (shareList->getItemButton (5)->isEnabled()); // "Recommended Apps"
    shareList->closePopup();
    // The result is ignored on purpose of the flow: this only gives the closing popup time to
    // leave the modal state before the next dialog opens.
    waitFor ([&] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 5000);

    // The sign-up dialog takes a typed address and sends it once.
    component().showNewsletterSignup();
    // Looked up afresh at each check, so no pointer from an earlier pass is kept. The wait ends
    // only when the slide has finished and the controls are in place.
    SxEmailSignupDialog* dialog = nullptr;
    ASSERT_TRUE (waitFor ([&] {
        dialog = nullptr;
        for (auto* child : component().getChildren())
            if (child->getName() == "EmailSignup")
                dialog = dynamic_cast<SxEmailSignupDialog*> (child);
        return dialog != nullptr && ! dialog->getPresentation().isAnimating();
    }));
    // Both "+" and "&" have a meaning in a query. An unescaped "&" would cut the value to
    // "ann+news", and an unescaped "+" would be decoded as a space, so either slip fails the
    // comparison below.
    const juce::String typed = "ann+news&more@example.com";
    for (auto c : typed)
        dialog->getNameBox().insertTextAtCaret (juce::String::charToString (c));
    screenshot ("signup");
    dialog->getOkButton().triggerClick();
    ASSERT_TRUE (waitFor ([&] { return server->requestsFor ("/signup") > 0; }));
    // Leaves time for a second request to arrive, so that the count of exactly one means
    // something.
    run (300);
    ASSERT_EQ (server->requestsFor ("/signup"), 1);
    // Takes the text between "email=" and the next "&" and decodes it. Cutting before decoding
    // matters, since the address itself contains an "&".
    for (const auto& target : server->requests())
        if (target.startsWith ("/signup"))
            EXPECT_EQ (juce::URL::removeEscapeChars (target.fromFirstOccurrenceOf ("email=", false, false).upToFirstOccurrenceOf ("&", false, false)),
                       typed);

    // The maker's other program is recommended and receives the picture.
    auto* share = online().getProShare();
    // Exactly one program is expected, from the desktop entry written in SetUp.
    ASSERT_TRUE (waitFor ([&] { return ! share->isSearching() && share->getFound().size() == 1; }));
    waitFor ([&] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 5000);
    online().showRecommendedApps (&component().getLayout()->getSaveButton());
    ASSERT_TRUE (waitFor ([&] { return share->isPanelShowing() && ! share->isSearching(); }));
    ASSERT_EQ (share->getFound().size(), 1u);
    EXPECT_EQ (share->getFound()[0]->getCaption().getText(), "Quillet Vision");
    screenshot ("recommended-apps");
    share->getFound()[0]->getButton().triggerClick();
    ASSERT_TRUE (waitFor ([&] { return received.existsAsFile(); }, 60000));
    const auto arguments = recordedArguments (received);
    // Two lines: the count "1" and the path of one picture.
    ASSERT_EQ (arguments.size(), 2);
    EXPECT_EQ (arguments[0], "1");
    const juce::File picture (arguments[1]);
    EXPECT_EQ (picture.getParentDirectory(), share->getSendFolder());
    EXPECT_EQ (picture.getFileExtension(), ".png");
    EXPECT_GT (picture.getSize(), 0);
}

// Uses the same fixture but removes the desktop entry once the window is up, so the panel has
// nothing to offer.
TEST_F (OnlineExtrasWindowTest, WithoutTheMakersOtherProgramsThePanelSaysBlank)
{
    ASSERT_TRUE (waitFor ([&] { return component().isFullyInitialised(); }));
    quillet::platform::userDataRoot().getChildFile ("applications").deleteRecursively();
    auto* share = online().getProShare();
    // Lets any search already under way finish first. The panel's own search then has to replace
    // the earlier result, so the wait below also asks for an empty list.
    ASSERT_TRUE (waitFor ([&] { return ! share->isSearching(); }));
    online().showRecommendedApps (&component().getLayout()->getSaveButton());
    ASSERT_TRUE (waitFor ([&] { return share->isPanelShowing() && ! share->isSearching() && share->getFound().empty(); }));
    run (100);
    juce::Component* blank = nullptr;
    // The notice sits inside the scrolled content, not directly in the panel. If the scroller is
    // not found, blank stays null and the assertion reports it.
    if (auto* scroller = dynamic_cast<juce::Viewport*> (share->findChildWithID ("scrollerComponent")))
        for (auto* child : scroller->getViewedComponent()->getChildren())
            if (child->getName() == "Blank")
                blank = child;
    ASSERT_NE (blank, nullptr);
    EXPECT_TRUE (blank->isShowing());
    screenshot ("recommended-apps-blank");
    share->closePanel();
}
