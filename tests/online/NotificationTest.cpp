// Promotional notifications: fetched only while none waits, shown once over
// the parent, and gone with both files when closed.
#include "online/SxAdvertisementClass.h"
#include "tests/online/OnlineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using quillet::test::RecordingHttpServer;

// startOne plays one start of the program up to the end of its fetch, and showWaiting then puts
// the stored notification over the parent. Destroying the controller and calling startOne again on
// the same data folder is a restart. The tests follow one offer through these steps by its two
// files, the list of shown ids and the number of times the feed was asked.
class NotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<RecordingHttpServer> (RecordingHttpServer::Kind::https, quillet::test::freshFolder ("notify-server"));
        if (! server->isRunning())
            GTEST_SKIP() << "the test server did not start";
        dataFolder = quillet::test::freshFolder ("notify-data");
        // The entry "photoshop" is no part of this program's identifier, so the default offer is
        // meant to be shown here.
        serveFeed ("spring-offer", "photoshop");
        server->serve ("/offer.png", quillet::test::pngBytes (200, 120));
        parent.setSize (640, 400);
    }

    void serveFeed (const juce::String& id, const juce::String& blacklist)
    {
        // The id is the server's own text, and the names of both stored files are built from it.
        server->serve ("/notify/MacOS.nuvoNotification",
                       quillet::test::plist ({ { "notificationID", id },
                                               { "imageURL", server->address ("/offer.png") },
                                               { "navigateToURL", "https://example.com/offer" },
                                               { "blacklist", blacklist } }));
    }

    std::unique_ptr<SxAdvertisementClass> makeController()
    {
        SxAdvertisementClass::Options options;
        options.dataFolder = dataFolder;
        options.feedAddress = server->address ("/notify/MacOS.nuvoNotification");
        options.bundleIdentifier = "com.nuvorasoftware.quilletart";
        options.trust.trustedCertificates = server->certificateFile();
        options.openPage = [this] (const juce::String& page) { opened.add (page); };
        options.shownCallback = [this] (const juce::String& id) { shown.add (id); };
        return std::make_unique<SxAdvertisementClass> (options);
    }

    /** Starts one and waits until its fetch (if any) has been handled. */
    std::unique_ptr<SxAdvertisementClass> startOne()
    {
        auto controller = makeController();
        bool fetched = false;
        controller->onFetched = [&] { fetched = true; };
        controller->start();
        // Two ways to be done: a fetch was handled, or none is running because a stored
        // notification already waits. Without the second half, such a start would sit out the
        // whole time limit.
        quillet::test::pumpUntil ([&] { return fetched || ! controller->isFetching(); });
        // Gives messages that are still queued a moment to be delivered before the test looks at
        // the result.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        // The callback refers to the local variable fetched, which ends with this function, so it
        // must be removed before the controller is handed out.
        controller->onFetched = nullptr;
        return controller;
    }

    int feedRequests() const { return server->requestsFor ("/notify/MacOS.nuvoNotification"); }
    juce::File reminder (const juce::String& name) const { return dataFolder.getChildFile ("RemindNotifications").getChildFile (name); }

    juce::ScopedJuceInitialiser_GUI framework;
    std::unique_ptr<RecordingHttpServer> server;
    juce::File dataFolder;
    // Tests hold their controllers in local variables, so a notification shown over this component
    // is destroyed before it.
    juce::Component parent;
    juce::StringArray opened, shown;
};
} // namespace

TEST_F (NotificationTest, AFetchedNotificationWaitsAndNoFetchHappensWhileItDoes)
{
    auto first = startOne();
    // ASSERT, because the next line follows the pointer.
    ASSERT_NE (first->getWaiting(), nullptr);
    EXPECT_EQ (first->getWaiting()->getId(), "spring-offer");
    EXPECT_TRUE (reminder ("spring-offer.nuvoNotification").existsAsFile());
    EXPECT_TRUE (reminder ("spring-offer.nuvoPicture").existsAsFile());
    EXPECT_EQ (feedRequests(), 1);
    first.reset();

    // Next start: it is still waiting, so the feed is not asked.
    auto second = startOne();
    EXPECT_NE (second->getWaiting(), nullptr);
    // Still 1 over both starts, so the second one found the offer in its folder and left the feed
    // alone.
    EXPECT_EQ (feedRequests(), 1);
}

TEST_F (NotificationTest, ItShowsOnceAndClosingMarksItShownAndDeletesBothFiles)
{
    auto controller = startOne();
    ASSERT_TRUE (controller->showWaiting (parent));
    EXPECT_TRUE (controller->isShowing());
    EXPECT_EQ (controller->getParentComponent(), &parent);
    // Covers the whole parent, here 640 by 400.
    EXPECT_EQ (controller->getBounds(), parent.getLocalBounds());
    EXPECT_EQ (shown, juce::StringArray ({ "spring-offer" }));
    EXPECT_FALSE (controller->showWaiting (parent)); // one a run

    juce::Button* picture = nullptr;
    // The picture button is found by its component name. If no child has that name, or it is not a
    // button, the pointer stays null and the ASSERT below stops the test.
    for (auto* child : controller->getChildren())
        if (child->getName() == "notificationImageButton")
            picture = dynamic_cast<juce::Button*> (child);
    ASSERT_NE (picture, nullptr);
    // The click is delivered through the message loop, so nothing has happened until the loop has
    // run. One click does two things: it opens the page and closes the notification.
    picture->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (opened, juce::StringArray ({ "https://example.com/offer" }));
    EXPECT_FALSE (controller->isShowing());
    EXPECT_FALSE (reminder ("spring-offer.nuvoNotification").exists());
    EXPECT_FALSE (reminder ("spring-offer.nuvoPicture").exists());
    // The id outlives the two deleted files. This list is what lets a later start recognise the
    // offer.
    EXPECT_TRUE (controller->getShownListFile().loadFileAsString().contains ("spring-offer"));
    controller.reset();

    // The feed still offers it: fetched again, but never shown again.
    auto next = startOne();
    // With nothing waiting any more the feed is asked again, which makes two requests in all.
    EXPECT_EQ (feedRequests(), 2);
    EXPECT_EQ (next->getWaiting(), nullptr);
    EXPECT_FALSE (next->showWaiting (parent));
}

TEST_F (NotificationTest, ABlacklistedNotificationIsNeitherStoredNorShown)
{
    // Replaces the offer from SetUp. The entry matches in spite of its spaces and capitals, and
    // the empty entry after the comma changes nothing.
    serveFeed ("other-offer", " QuilletArt, ");
    auto controller = startOne();
    EXPECT_EQ (controller->getWaiting(), nullptr);
    EXPECT_FALSE (reminder ("other-offer.nuvoNotification").exists());
    // The blacklist is checked before the picture is asked for, so a refused offer costs one
    // request.
    EXPECT_EQ (server->requestsFor ("/offer.png"), 0);
}
