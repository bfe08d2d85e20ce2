// The version feed: what counts as a version, which feeds are news, and that
// a start-up check stays quiet unless there is news while a check the user
// asked for always answers.
#include "QuilletVersion.h"
#include "app/UpdateCheck.h"
#include "tests/common/LocalHttpsServer.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The feeds are built from this number, so they stay "newer" and "same" when the program's version
// changes.
constexpr int thisVersion = quillet::version::packed;

/** A feed line naming this version, or the one after it. */
juce::String versionLine (int packed)
{
    // The line end lets a caller append further feed lines, as newer.txt does with its download
    // line.
    return "version " + UpdateCheck::versionText (packed) + "\n";
}

// Copies the UTF-8 bytes without the terminating null, so the parser gets exactly what a server
// would send.
juce::MemoryBlock bytes (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// One server serves the whole suite, because making a certificate and starting openssl is slow.
// The JUCE framework and the list of opened pages are new for each test.
class UpdateCheckTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<quillet::test::LocalHttpsServer> (
            juce::File (quillet::test::testRootFolder()).getChildFile ("update-feed"));
        // Adding 1 to the packed number raises the last part, as from 1.1.14 (65806) to 1.1.15
        // (65807).
        server->file ("newer.txt").replaceWithText (versionLine (thisVersion + 1) + "download https://example.com/quillet\n");
        server->file ("same.txt").replaceWithText (versionLine (thisVersion));
        server->file ("garbage.txt").replaceWithText ("<html>not a feed</html>");
        // The version line is valid and newer, so it is the 8000 characters of padding that must
        // make this feed fail.
        server->file ("oversized.txt").replaceWithText (versionLine (thisVersion + 1) + juce::String::repeatedString ("#", 8000));
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        // The server object exists even when openssl could not start, so its state is asked here.
        // Skipping in SetUp keeps the test body from running.
        if (! server->isRunning())
            GTEST_SKIP() << "openssl s_server did not start";
    }

    /** Runs one check and waits for its answer on the message thread. */
    std::optional<UpdateCheck::Outcome> check (const juce::String& address, bool userAsked, juce::String& alertName)
    {
        // Records the page instead of opening a browser, so a test can tell whether one would have
        // opened.
        UpdateCheck updateCheck (thisVersion, [this] (const juce::String& page) { opened.add (page); });
        // The server's certificate is made for the test and no system store knows it, so it has to
        // be handed over before the check starts.
        updateCheck.setTrustedCertificates (server->certificateFile());
        updateCheck.start (address, userAsked);
        // Dispatches messages while it waits, for about 300 x 20 ms = 6 s at most. If no answer
        // comes, the returned optional is empty and the caller's ASSERT_TRUE fails.
        for (int i = 0; i < 300 && ! updateCheck.getLastOutcome().has_value(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        alertName = updateCheck.getLastAlertName();
        return updateCheck.getLastOutcome();
    }

    juce::ScopedJuceInitialiser_GUI framework;
    juce::StringArray opened;
    static std::unique_ptr<quillet::test::LocalHttpsServer> server;
};

std::unique_ptr<quillet::test::LocalHttpsServer> UpdateCheckTest::server;
} // namespace

TEST (UpdateFeedTest, VersionsAreThreeSmallNumbers)
{
    struct Case
    {
        const char* text;
        int packed;
    };
    // The packed form is first * 65536 + second * 256 + third, so 1.1.14 is 65536 + 256 + 14 =
    // 65806. Each part has to stay below 256: 1.256.0 would otherwise come to 131072, the same as
    // 2.0.0. Text that is not a version gives -1, which no valid version can equal, since 0.0.0 is
    // 0.
    const Case cases[] = { { quillet::version::text, thisVersion }, { "1.1.14", 65806 }, { "2.0.0", 131072 }, { "0.0.0", 0 },
                           { "1.1", -1 },       { "1.1.1.1", -1 },   { "1.256.0", -1 },  { "1.-1.0", -1 },
                           { "a.b.c", -1 },     { "", -1 },          { "1..1", -1 },     { "0001.1.1", -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (UpdateCheck::parseVersion (c.text), c.packed) << c.text;
    EXPECT_EQ (UpdateCheck::versionText (thisVersion), quillet::version::text);
    EXPECT_EQ (UpdateCheck::versionText (65806), "1.1.14");
}

TEST (UpdateFeedTest, OnlyAFeedWithAVersionIsRead)
{
    // The first line ends in CR LF and the second in LF alone. Both endings must be accepted, and
    // the CR must not become part of the version.
    auto feed = UpdateCheck::parseFeed (bytes ("version 1.2.0\r\ndownload https://example.com/get\n"));
    ASSERT_TRUE (feed.has_value());
    EXPECT_EQ (feed->version, UpdateCheck::parseVersion ("1.2.0"));
    EXPECT_EQ (feed->downloadPage, "https://example.com/get");

    // A page that is not https is dropped; the version still counts.
    feed = UpdateCheck::parseFeed (bytes ("version 1.2.0\ndownload http://example.com/get\n"));
    ASSERT_TRUE (feed.has_value());
    EXPECT_TRUE (feed->downloadPage.isEmpty());

    // A download line without a version is no feed, and neither is a version line whose value does
    // not parse.
    for (const char* bad : { "", "download https://example.com/get", "version one", "<html></html>" })
        EXPECT_FALSE (UpdateCheck::parseFeed (bytes (bad)).has_value()) << bad;
    // The first line alone would be accepted, so the 5000 spaces after it are what gets this feed
    // refused.
    EXPECT_FALSE (UpdateCheck::parseFeed (bytes ("version 1.2.0\n" + juce::String::repeatedString (" ", 5000))).has_value());
}

TEST (UpdateFeedTest, MalformedUtf8IsReadWithinTheAnswerAndSpoilsOnlyItsOwnLine)
{
    struct Case
    {
        const char* name;
        // A std::string carries its own length, so the bytes reach the parser without relying on a
        // terminator.
        std::string feed;
        int version;   // -1: no feed
    };
    // The first literal is split after \x10 because the following d is a hex digit and would be
    // read as part of the escape. Its length of 21 is 10 bytes before the split and 11 after it.
    const Case cases[] = {
        // Found by fuzzing: lead bytes without their continuation bytes made
        // the line's trimmed copy read past the end of the answer.
        { "lead bytes, then spaces", std::string ("  \xff\xff\xff\xff\xff\xff\xf7\x10" "dverso  \xff\xffn", 21), -1 },
        { "a truncated sequence ends the answer", "version 1.2.3\n\xe2\x82", UpdateCheck::parseVersion ("1.2.3") },
        { "a bad line before the version", "\xc3\x28 \xf0\x28\x8c\xbc\r\nversion 2.0.1\n", UpdateCheck::parseVersion ("2.0.1") },
        { "a bad byte inside the version", "version 1.\xff.3\n", -1 },
    };
    for (const auto& c : cases)
    {
        // The block holds just these bytes with no terminator behind them, so a parser that runs
        // on past the end leaves the buffer.
        const auto feed = UpdateCheck::parseFeed (juce::MemoryBlock (c.feed.data(), c.feed.size()));
        EXPECT_EQ (feed.has_value() ? feed->version : -1, c.version) << c.name;
    }
}

TEST_F (UpdateCheckTest, FeedsFromTheServerAreJudgedAndAnsweredAsTheUserExpects)
{
    using Outcome = UpdateCheck::Outcome;
    struct Case
    {
        const char* file;
        bool userAsked;
        Outcome outcome;
        const char* alert;
    };
    // The feed decides the outcome, and userAsked changes only the alert: same.txt is current both
    // times, but just the asked check shows upToDateAlert. The oversized feed names a newer
    // version and still has to fail.
    const Case cases[] = {
        { "newer.txt", false, Outcome::newer, "updateAvailableAlert" },
        { "newer.txt", true, Outcome::newer, "updateAvailableAlert" },
        { "same.txt", false, Outcome::current, "" },
        { "same.txt", true, Outcome::current, "upToDateAlert" },
        { "garbage.txt", false, Outcome::failed, "" },
        { "garbage.txt", true, Outcome::failed, "updateCheckFailedAlert" },
        { "oversized.txt", true, Outcome::failed, "updateCheckFailedAlert" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.file) + (c.userAsked ? " asked" : " at start-up"));
        juce::String alert;
        const auto outcome = check (server->address (c.file), c.userAsked, alert);
        // Stops here on a timeout, because the next line dereferences the outcome.
        ASSERT_TRUE (outcome.has_value());
        EXPECT_EQ (*outcome, c.outcome);
        EXPECT_EQ (alert, juce::String (c.alert));
    }
    // newer.txt offers a download page, but no test answers its alert, so the callback must not
    // have run.
    EXPECT_TRUE (opened.isEmpty()) << "nothing opens without the user's yes";
}

TEST_F (UpdateCheckTest, AnHttpOrMissingAddressIsRefusedWithoutTouchingTheNetwork)
{
    // The first address differs from a working one only in its scheme. The check runs as
    // user-asked so that the refusal also shows as an alert.
    for (const auto& address : { server->address ("newer.txt").replace ("https://", "http://"), juce::String() })
    {
        SCOPED_TRACE (address);
        juce::String alert;
        const auto outcome = check (address, true, alert);
        ASSERT_TRUE (outcome.has_value());
        EXPECT_EQ (*outcome, UpdateCheck::Outcome::failed);
        EXPECT_EQ (alert, "updateCheckFailedAlert");
    }
}
