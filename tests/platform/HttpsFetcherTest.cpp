// The one HTTPS fetcher: https only, the server's certificate checked, the
// size limit kept, failures told apart from answers.
#include "platform/HttpsFetcher.h"
#include "tests/common/LocalHttpsServer.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using quillet::platform::fetchHttps;
using quillet::platform::HttpsFetchOptions;

class HttpsFetcherTest : public ::testing::Test
{
protected:
    // Runs once for the whole group, so the tests share one server and its two files. They only
    // read from it, which keeps them independent of their order.
    static void SetUpTestSuite()
    {
        server = std::make_unique<quillet::test::LocalHttpsServer> (
            juce::File (quillet::test::testRootFolder()).getChildFile ("https-fetcher"));
        server->file ("small.txt").replaceWithText ("version 1.2.3\n");
        // 204800 zero bytes, fifty times the limit of 4096 that the size test sets.
        juce::MemoryBlock big (200 * 1024, true);
        server->file ("big.bin").replaceWithData (big.getData(), big.getSize());
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, so a machine where the server cannot start
        // reports skipped tests, not failures.
        if (! server->isRunning())
            GTEST_SKIP() << "openssl s_server did not start";
    }

    // Options with which a fetch from the test server succeeds. Each test changes one thing in its
    // own copy, so a failure can be traced to that change.
    static HttpsFetchOptions trusting()
    {
        HttpsFetchOptions options;
        options.trustedCertificates = server->certificateFile();
        options.timeoutSeconds = 10;
        return options;
    }

    static std::unique_ptr<quillet::test::LocalHttpsServer> server;
};

// A static member declared in the class still needs this one definition outside it.
std::unique_ptr<quillet::test::LocalHttpsServer> HttpsFetcherTest::server;
} // namespace

// Stands outside the fixture because it only checks text, so it runs even when no server could be
// started.
TEST (HttpsAddressTest, OnlyPlainHttpsAddressesAreFetched)
{
    struct Case
    {
        const char* address;
        bool fetchable;
    };
    // The scheme may be in capitals but must come first and be followed by a host. A space or a
    // line break anywhere rejects the address.
    const Case cases[] = {
        { "https://example.com/feed", true },   { "HTTPS://example.com/feed", true },
        { "http://example.com/feed", false },   { "file:///etc/passwd", false },
        { "ftp://example.com/", false },        { "https://a b", false },
        { "https://a\nb", false },              { "https://", false },
        { "", false },                          { "-https://example.com", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (quillet::platform::isFetchableAddress (c.address), c.fetchable) << c.address;
    // The fixed part has 20 characters, so the address is 2120 long and is refused for its length
    // alone; its form is otherwise the same as the accepted ones.
    EXPECT_FALSE (quillet::platform::isFetchableAddress ("https://example.com/" + juce::String::repeatedString ("a", 2100)));
}

TEST_F (HttpsFetcherTest, ATrustedServerAnswers)
{
    const auto result = fetchHttps (server->address ("small.txt"), trusting());
    ASSERT_TRUE (result.ok) << result.error;
    // The test server may end lines with CR LF.
    EXPECT_EQ (result.body.toString().trim(), juce::String ("version 1.2.3"));
}

TEST_F (HttpsFetcherTest, AnUnknownCertificateIsRefused)
{
    auto options = trusting();
    options.trustedCertificates = juce::File(); // the system's list does not know the test's certificate
    const auto result = fetchHttps (server->address ("small.txt"), options);
    EXPECT_FALSE (result.ok);
    // A refused certificate must leave no body behind, so a caller cannot use an answer from an
    // unverified server by mistake.
    EXPECT_TRUE (result.body.isEmpty());
    EXPECT_TRUE (result.error.isNotEmpty());
}

TEST_F (HttpsFetcherTest, TheSizeLimitEndsALongAnswer)
{
    auto options = trusting();
    options.maximumBytes = 4096;
    const auto result = fetchHttps (server->address ("big.bin"), options);
    EXPECT_FALSE (result.ok);
    // The bytes received before the limit are dropped too, so a cut-off answer cannot be taken for
    // a whole one.
    EXPECT_TRUE (result.body.isEmpty());
    EXPECT_EQ (result.error, "the answer is larger than expected");
}

TEST_F (HttpsFetcherTest, PlainHttpIsNeverTried)
{
    // Only the scheme differs from an address that works. The exact message shows that the scheme
    // was the reason, not a failed connection.
    auto address = server->address ("small.txt").replace ("https://", "http://");
    const auto result = fetchHttps (address, trusting());
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.error, "only https addresses are fetched");
}

TEST_F (HttpsFetcherTest, AStopRequestEndsTheDownload)
{
    auto options = trusting();
    // Asks to stop from the first query on. The error must read "stopped", so that callers can
    // tell a cancelled download from a failed one.
    options.shouldStop = [] { return true; };
    const auto result = fetchHttps (server->address ("big.bin"), options);
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.error, "stopped");
}
