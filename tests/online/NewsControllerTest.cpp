// The news list: what is downloaded and stored, which items show here, the
// unviewed count on the button, and what a later list keeps or deletes.
#include "online/SxNewsController.h"
#include "tests/online/OnlineTestSupport.h"
#include "ui/SxNotifyButton.h"

#include <gtest/gtest.h>

namespace
{
using quillet::test::RecordingHttpServer;

// The identifier handed to the controller. List entries are matched as pieces of it, whatever
// their case, so the entry " QuilletArt " hides an item here while "photoshop" does not.
constexpr const char* ownId = "com.nuvorasoftware.quilletart";

// SetUp serves four items and a list naming them. runUpdate then plays one start of the program
// against that server and data folder, so a second runUpdate stands for a restart: apart from the
// button, what the new controller knows it has read from disk or fetched again. Tests change what
// the server offers between two starts and compare the stored files with the shown items.
class NewsControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<RecordingHttpServer> (RecordingHttpServer::Kind::https, quillet::test::freshFolder ("news-server"));
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so nothing below has
        // to cope with a server that is not there.
        if (! server->isRunning())
            GTEST_SKIP() << "the test server did not start";
        dataFolder = quillet::test::freshFolder ("news-data");
        serveItem ("alpha", {}, {});
        serveItem ("beta", "photoshop, ", "");
        // Blacklisted here, and meant only for another program.
        serveItem ("gamma", " QuilletArt ", "");
        serveItem ("delta", "", "com.nuvorasoftware.otherapp");
        serveList ({ "alpha", "beta", "gamma", "delta" });
    }

    void serveItem (const juce::String& id, const juce::String& blacklist, const juce::String& whitelist)
    {
        // The newsID is the same 7 for all items, so the distinct names alpha, beta and so on that
        // are stored later must come from the address, not from this field.
        server->serve ("/items/" + id + ".xml",
                       quillet::test::plist ({ { "newsID", "7" },
                                               { "imageURL", server->address ("/pictures/" + id + ".png") },
                                               { "navigateToURL", "https://example.com/news/" + id },
                                               { "blacklistString", blacklist },
                                               { "whitelistString", whitelist } }));
        server->serve ("/pictures/" + id + ".png", quillet::test::pngBytes (300, 100));
    }

    void serveList (const juce::StringArray& ids)
    {
        juce::String text;
        // One address a line, in the order given. Calling serveList again for the same path is how
        // a test offers a different list at the next start.
        for (const auto& id : ids)
            text << server->address ("/items/" + id + ".xml") << "\n";
        server->serve ("/news_inapp/desktop.newslist", text);
    }

    std::unique_ptr<SxNewsController> makeController()
    {
        SxNewsController::Options options;
        options.dataFolder = dataFolder;
        options.listAddress = server->address ("/news_inapp/desktop.newslist");
        options.bundleIdentifier = ownId;
        // The test server has its own certificate, which the system does not know. Without this
        // line the https downloads would be refused.
        options.trust.trustedCertificates = server->certificateFile();
        options.openPage = [this] (const juce::String& page) { opened.add (page); };
        auto controller = std::make_unique<SxNewsController> (options, &button);
        controller->onUpdated = [this] { ++updates; };
        return controller;
    }

    /** One whole start: stored items read, the list fetched, the result in. */
    std::unique_ptr<SxNewsController> runUpdate()
    {
        // Cleared before the start, so that the wait below ends on this run's update and not on
        // one counted earlier.
        updates = 0;
        auto controller = makeController();
        controller->start();
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a controller. After a timeout the test goes on with a recorded
        // failure.
        EXPECT_TRUE (quillet::test::pumpUntil ([&] { return updates > 0; }));
        return controller;
    }

    juce::StringArray storedIds() const
    {
        juce::StringArray ids;
        // Looks at the disk and not at the controller, so items that are stored but hidden here
        // are counted too.
        for (const auto& file : dataFolder.getChildFile ("News").findChildFiles (juce::File::findFiles, false, "*.newsObject"))
            ids.add (file.getFileNameWithoutExtension());
        // A folder is listed in no fixed order, so the names are sorted to make comparisons
        // stable.
        ids.sort (false);
        return ids;
    }

    static juce::StringArray shownIds (const SxNewsController& controller)
    {
        // Left in the controller's own order, so comparisons check the order of the items as well.
        juce::StringArray ids;
        for (const auto* item : controller.getShownItems())
            ids.add (item->getId());
        return ids;
    }

    // Stays the first member: members are destroyed in reverse, so JUCE is up before the button is
    // built and shut down after it is gone.
    juce::ScopedJuceInitialiser_GUI framework;
    std::unique_ptr<RecordingHttpServer> server;
    juce::File dataFolder;
    SxNotifyButton button { "newsButton" };
    juce::StringArray opened;
    int updates = 0;
};
} // namespace

TEST_F (NewsControllerTest, ItemsAreStoredShownByTheirListsAndCounted)
{
    auto controller = runUpdate();
    // All four are stored, though gamma and delta are not for this program. The lists decide what
    // is shown, not what is kept.
    EXPECT_EQ (storedIds(), juce::StringArray ({ "alpha", "beta", "delta", "gamma" }));
    EXPECT_EQ (shownIds (*controller), juce::StringArray ({ "alpha", "beta" }));
    // Counts the two shown items, not the four stored ones.
    EXPECT_EQ (button.getBadgeText(), "2");
    EXPECT_TRUE (button.isBadgeShowing());
    // Pictures of items that are not for this program are never fetched.
    EXPECT_EQ (server->requestsFor ("/pictures/gamma.png"), 0);
    EXPECT_EQ (server->requestsFor ("/pictures/delta.png"), 0);
    EXPECT_EQ (server->requestsFor ("/pictures/alpha.png"), 1);

    // A second start reads what is stored and downloads nothing again.
    controller.reset();
    auto again = runUpdate();
    // The server's count covers both starts, so 1 means that the second start did not ask for the
    // item again.
    EXPECT_EQ (server->requestsFor ("/items/alpha.xml"), 1);
    EXPECT_EQ (shownIds (*again), juce::StringArray ({ "alpha", "beta" }));
}

TEST_F (NewsControllerTest, OpeningTheListMarksEveryItemViewedAndAPictureOpensItsPage)
{
    auto controller = runUpdate();
    juce::Component host;
    host.setSize (800, 600);
    // The host does not own the button. It is destroyed before the fixture's members and lets go
    // of its children, so the button lives on for the second start.
    host.addAndMakeVisible (button);
    controller->showNewsList (&button);
    auto* popover = controller->getPopover();
    ASSERT_NE (popover, nullptr);
    ASSERT_EQ (popover->getNumItems(), 2);
    EXPECT_EQ (popover->getItemButton (0)->getName(), "mainImageButton");
    // Opening the list is enough to clear the badge; no item has been clicked yet.
    EXPECT_FALSE (button.isBadgeShowing());
    EXPECT_TRUE (controller->wasViewed ("alpha") && controller->wasViewed ("beta"));

    const auto viewedText = controller->getViewedListFile().loadFileAsString();
    EXPECT_TRUE (viewedText.contains ("NuvoNotificationMaster"));
    EXPECT_TRUE (viewedText.contains ("alphaViewed"));

    // Item 1 is beta, as the popover follows the shown order alpha, beta. triggerClick posts a
    // message instead of calling the handler at once, so the loop must run before the page can
    // open.
    popover->getItemButton (1)->triggerClick();
    quillet::test::pumpUntil ([&] { return ! opened.isEmpty(); }, 2000);
    EXPECT_EQ (opened, juce::StringArray ({ "https://example.com/news/beta" }));
    EXPECT_FALSE (popover->isPopupShowing());
    controller.reset();

    // The viewed list is read back at the next start.
    auto again = runUpdate();
    // Both shown items were marked in the run before. Had the file not been read back, the count
    // would be 2 again.
    EXPECT_EQ (again->getUnviewedCount(), 0);
}

TEST_F (NewsControllerTest, AShorterListDeletesOnlyTheDroppedItem)
{
    // The returned controller is a temporary and is destroyed at the end of this statement, so the
    // first run is over before the list changes.
    runUpdate();
    serveList ({ "alpha", "gamma", "delta" });
    auto controller = runUpdate();
    // Gamma and delta stay although they are hidden here: being dropped from the list deletes an
    // item, being blacklisted does not.
    EXPECT_EQ (storedIds(), juce::StringArray ({ "alpha", "delta", "gamma" }));
    EXPECT_EQ (shownIds (*controller), juce::StringArray ({ "alpha" }));
}

TEST_F (NewsControllerTest, AFailedOrUselessListKeepsEverything)
{
    runUpdate();
    const auto before = storedIds();
    struct Case
    {
        const char* what;
        std::function<void()> serve;
    };
    // The cases run one after another on the same data folder, so an item wrongly deleted by one
    // would be missing in those after it too.
    const Case cases[] = {
        { "a 404", [&] { server->remove ("/news_inapp/desktop.newslist"); } },
        { "an error page with 500", [&] { server->serve ("/news_inapp/desktop.newslist", "<html>oops</html>", 500); } },
        { "a 200 page of no address", [&] { server->serve ("/news_inapp/desktop.newslist", "<html>maintenance</html>\n\n"); } },
        { "only unusable lines", [&] { server->serve ("/news_inapp/desktop.newslist", "http://127.0.0.1/items/x.xml\nfile:///etc/passwd\n"); } },
    };
    for (const auto& c : cases)
    {
        c.serve();
        auto controller = runUpdate();
        EXPECT_EQ (storedIds(), before) << c.what;
        EXPECT_EQ (shownIds (*controller), juce::StringArray ({ "alpha", "beta" })) << c.what;
    }
}
