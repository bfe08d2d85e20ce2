// What a hostile or broken server can send, and what reaches the disk, the
// network and the page opener: only https is fetched, only https and mailto
// pages open, ids never leave their folder, sizes are capped before use, and
// a server that never answers holds nothing up.
#include "online/SxAdvertisementClass.h"
#include "online/SxNewsController.h"
#include "tests/online/OnlineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using quillet::test::RecordingHttpServer;

// Runs the real controllers against two servers, one on https whose certificate is trusted and one
// on plain http that should never be contacted. A test serves bad lists, items or pictures, lets
// runNews complete one update, and then looks at three traces: the requests the servers counted,
// the files under the data folder and the pages handed to openPage.
class OnlineHostileInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<RecordingHttpServer> (RecordingHttpServer::Kind::https, quillet::test::freshFolder ("hostile-https"));
        plain = std::make_unique<RecordingHttpServer> (RecordingHttpServer::Kind::plainHttp, juce::File());
        if (! server->isRunning() || ! plain->isRunning())
            GTEST_SKIP() << "the test servers did not start";
        dataFolder = quillet::test::freshFolder ("hostile-data");
        server->serve ("/good.png", quillet::test::pngBytes (64, 32));
        // The same good picture is offered on http too, so a refusal there is due to the address
        // and not to a missing file.
        plain->serve ("/good.png", quillet::test::pngBytes (64, 32));
    }

    // Has no blacklist or whitelist, so an item that is missing from the shown ones was refused
    // for its content.
    juce::String item (const juce::String& imageURL, const juce::String& page = "https://example.com/page")
    {
        return quillet::test::plist ({ { "newsID", "1" }, { "imageURL", imageURL }, { "navigateToURL", page } });
    }

    /** Starts a news controller on the list address and waits for its update. */
    std::unique_ptr<SxNewsController> runNews (const juce::String& listAddress)
    {
        SxNewsController::Options options;
        options.dataFolder = dataFolder;
        options.listAddress = listAddress;
        options.bundleIdentifier = "com.nuvorasoftware.quilletart";
        options.trust.trustedCertificates = server->certificateFile();
        options.openPage = [this] (const juce::String& page) { opened.add (page); };
        // There is no button in these tests; the controller also runs without one to put a count
        // on.
        auto controller = std::make_unique<SxNewsController> (options, nullptr);
        bool updated = false;
        controller->onUpdated = [&] { updated = true; };
        controller->start();
        // Ends on the update or when no update is running any more, so a start that is refused
        // without a callback does not use up the time limit.
        quillet::test::pumpUntil ([&] { return updated || ! controller->isUpdating(); });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        // The callback refers to a local variable of this function and must not outlive it.
        controller->onUpdated = nullptr;
        return controller;
    }

    /** Every file under the data folder, relative to it. */
    juce::StringArray filesWritten() const
    {
        juce::StringArray names;
        // Searches subfolders too, and hidden files are not left out, so a stray dot file would
        // show up in the comparison.
        for (const auto& file : dataFolder.findChildFiles (juce::File::findFiles, true, "*"))
            names.add (file.getRelativePathFrom (dataFolder));
        names.sort (false);
        return names;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    std::unique_ptr<RecordingHttpServer> server, plain;
    juce::File dataFolder;
    juce::StringArray opened;
};
} // namespace

TEST_F (OnlineHostileInputTest, PlainHttpIsNeverAskedForAnything)
{
    // The list itself, a line of the list, and an item's picture, each on http.
    plain->serve ("/list", plain->address ("/item.xml") + "\n");
    plain->serve ("/item.xml", item (plain->address ("/good.png")));
    // First run: the list address itself is http, so nothing should be fetched at all.
    runNews (plain->address ("/list"));

    // Second run: the list comes over https, but one line names an http item and the https item
    // names an http picture. This reaches the two later checks, which the first run never gets to.
    server->serve ("/list", plain->address ("/item.xml") + "\n" + server->address ("/item.xml") + "\n");
    server->serve ("/item.xml", item (plain->address ("/good.png")));
    auto controller = runNews (server->address ("/list"));

    // Counts connections rather than requests, so even connecting without asking for anything
    // would fail the test. It covers both runs.
    EXPECT_EQ (plain->connections(), 0) << plain->requests().joinIntoString (" ");
    EXPECT_TRUE (controller->getShownItems().empty());
    // The https item was readable but its picture was refused, and an item without its picture is
    // not stored.
    EXPECT_EQ (filesWritten(), juce::StringArray ()) << filesWritten().joinIntoString (" ");
}

TEST_F (OnlineHostileInputTest, OnlyWebAndMailPagesOpenAndOnlyHttpsPicturesAreFetched)
{
    struct Case
    {
        const char* id;
        juce::String imageURL, page;
        bool stored, opens;
    };
    // The two addresses have different effects. A bad picture address keeps the item from being
    // stored. A bad page address does not: the item is stored and shown, and a click on it opens
    // nothing.
    const Case cases[] = {
        { "web", server->address ("/good.png"), "https://example.com/ok", true, true },
        { "mail", server->address ("/good.png"), "mailto:news@example.com", true, true },
        { "script", server->address ("/good.png"), "javascript:alert(1)", true, false },
        { "local", server->address ("/good.png"), "file:///etc/passwd", true, false },
        { "option", server->address ("/good.png"), "--help", true, false },
        { "filepicture", "file:///etc/passwd", "https://example.com/ok", false, false },
        { "nopicture", "", "https://example.com/ok", false, false },
    };
    juce::String list;
    for (const auto& c : cases)
    {
        // The case's id becomes the file name in the address and thereby the item's id, which is
        // how a shown item is matched to its case further down.
        server->serve (juce::String ("/") + c.id + ".xml", item (c.imageURL, c.page));
        list << server->address (juce::String ("/") + c.id + ".xml") << "\n";
    }
    server->serve ("/list", list);
    auto controller = runNews (server->address ("/list"));

    juce::Component host;
    host.setSize (800, 600);
    juce::TextButton anchor;
    host.addAndMakeVisible (anchor);
    for (const auto& c : cases)
    {
        const bool stored = dataFolder.getChildFile ("News").getChildFile (juce::String (c.id) + ".newsObject").existsAsFile();
        EXPECT_EQ (stored, c.stored) << c.id;
    }
    const auto shown = controller->getShownItems();
    for (size_t i = 0; i < shown.size(); ++i)
    {
        opened.clear();
        // Opened anew for each item, because a click closes the popover. Items in it have the same
        // index as in the shown list.
        controller->showNewsList (&anchor);
        ASSERT_NE (controller->getPopover(), nullptr);
        controller->getPopover()->getItemButton ((int) i)->triggerClick();
        // The click arrives through the message loop. The wait also matters where nothing should
        // open: checked at once, the count would be 0 in any case.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        const auto& id = shown[i]->getId();
        const auto* c = std::find_if (std::begin (cases), std::end (cases), [&] (const Case& k) { return id == k.id; });
        // Makes sure that the case was found before the pointer is followed.
        ASSERT_NE (c, std::end (cases));
        EXPECT_EQ (opened.size(), c->opens ? 1 : 0) << id;
        if (c->opens)
            EXPECT_EQ (opened[0], c->page);
    }
}

TEST_F (OnlineHostileInputTest, IdsThatCannotNameAFileAreIgnored)
{
    server->serve ("/item.xml", item (server->address ("/good.png")));
    // An escaped path, two addresses without a file name, a name of 300 letters, and last a good
    // one. The good line shows that bad lines are skipped and do not end the reading of the list.
    const juce::String lines[] = {
        server->address ("/..%2F..%2F.config%2Fautostart%2Fx.xml"),
        server->address ("/"),
        server->address ("/" + juce::String::repeatedString ("a", 300) + ".xml"),
        server->address ("/a.b.c/"),
        server->address ("/item.xml"),
    };
    juce::String list;
    for (const auto& line : lines)
        list << line << "\n";
    server->serve ("/list", list);
    runNews (server->address ("/list"));
    EXPECT_EQ (filesWritten(), juce::StringArray ({ "News/item.newsObject" }));

    // A notification id is the server's text, so it could be any path at all.
    for (const auto& id : juce::StringArray { "../../.config/autostart/x", "a/b", "", juce::String::repeatedString ("n", 300) })
    {
        server->serve ("/feed", quillet::test::plist ({ { "notificationID", id }, { "imageURL", server->address ("/good.png") } }));
        SxAdvertisementClass::Options options;
        options.dataFolder = dataFolder;
        options.feedAddress = server->address ("/feed");
        options.trust.trustedCertificates = server->certificateFile();
        // Created anew for each id, on the data folder that the news run has already used.
        SxAdvertisementClass notifications (options);
        const auto before = server->requestsFor ("/feed");
        notifications.start();
        quillet::test::pumpUntil ([&] { return ! notifications.isFetching(); });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        // The count grows over the loop, so it is compared with the value before the start. It
        // shows that the feed really was asked, so that nothing waiting means a refused id and not
        // a fetch that never took place.
        EXPECT_EQ (server->requestsFor ("/feed"), before + 1);
        EXPECT_EQ (notifications.getWaiting(), nullptr) << id;
    }
    EXPECT_EQ (filesWritten(), juce::StringArray ({ "News/item.newsObject" }));
    // filesWritten sees nothing outside the data folder. From the folder RemindNotifications
    // inside it, "../../.config" leads to a neighbour of the data folder, which is the place
    // checked here.
    EXPECT_FALSE (dataFolder.getSiblingFile (".config").exists());
}

TEST_F (OnlineHostileInputTest, OversizedAnswersAndPicturesAreRefusedWhole)
{
    // The 65536 signs alone fill 64 KiB, and the line break and a good address come on top. The
    // address stands last, so a reader that merely cut the text short might go unnoticed, while
    // one that took it all would request the item.
    server->serve ("/oversized-list", juce::String::repeatedString ("#", 64 * 1024) + "\n" + server->address ("/item.xml"));
    server->serve ("/item.xml", item (server->address ("/good.png")));
    runNews (server->address ("/oversized-list"));
    // The answer was refused whole, so the good address in it was never followed.
    EXPECT_EQ (server->requestsFor ("/item.xml"), 0);

    juce::MemoryBlock bigPicture (4 * 1024 * 1024 + 1, true);
    server->serve ("/big.png", bigPicture);
    // A few bytes that claim 30000 by 30000 pixels: small enough to download, so it has to be
    // refused by its declared size.
    server->serve ("/huge.png", quillet::test::pngClaiming (30000, 30000));
    // One pixel wider than the 2048 that are allowed, with a true header.
    server->serve ("/wide.png", quillet::test::pngBytes (2049, 2));
    server->serve ("/notapicture.png", "<html>not a picture</html>");
    server->serve ("/bigitem.xml", item (server->address ("/good.png")) + juce::String::repeatedString (" ", 64 * 1024));
    juce::String list;
    for (const auto* picture : { "/big.png", "/huge.png", "/wide.png", "/notapicture.png" })
    {
        const auto id = juce::String (picture).substring (1).upToFirstOccurrenceOf (".", false, false);
        server->serve ("/" + id + "item.xml", item (server->address (picture)));
        list << server->address ("/" + id + "item.xml") << "\n";
    }
    list << server->address ("/bigitem.xml") << "\n" << server->address ("/item.xml") << "\n";
    server->serve ("/list", list);
    auto controller = runNews (server->address ("/list"));
    EXPECT_EQ (filesWritten(), juce::StringArray ({ "News/item.newsObject" }));
    ASSERT_EQ (controller->getShownItems().size(), 1u);
    // 64 is the width of good.png, so the item that is left has the right picture.
    EXPECT_EQ (controller->getShownItems()[0]->getPicture().getWidth(), 64);
}

// First a single download, then a whole controller, against a server that accepts connections and
// then says nothing. Both are timed, since the failure to catch here is a wait, not a wrong value.
TEST_F (OnlineHostileInputTest, AServerThatNeverAnswersHoldsNothingUp)
{
    RecordingHttpServer silent (RecordingHttpServer::Kind::https, quillet::test::freshFolder ("silent"));
    ASSERT_TRUE (silent.isRunning());
    silent.setNeverAnswer (true);

    // One download ends at its time limit.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (quillet::online::fetchForOnline (silent.address ("/list"), 1024, 1, { silent.certificateFile() }).has_value());
    // Far above the time limit of the download, so a slow machine does not fail the test, yet a
    // download without an end would.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 10000.0);

    // Quitting while the list is on its way does not wait for the server.
    SxNewsController::Options options;
    options.dataFolder = dataFolder;
    options.listAddress = silent.address ("/list");
    options.trust.trustedCertificates = silent.certificateFile();
    auto controller = std::make_unique<SxNewsController> (options, nullptr);
    controller->start();
    // Waits until the server has been reached. Destroying the controller earlier would not test a
    // download that is under way.
    ASSERT_TRUE (quillet::test::pumpUntil ([&] { return silent.connections() > 0; }, 5000));
    EXPECT_TRUE (controller->isUpdating());
    const auto quitting = juce::Time::getMillisecondCounterHiRes();
    // The destructor has to give up the running download. The server will never answer, so waiting
    // for it would break the bound below.
    controller.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - quitting, 5000.0);
}
