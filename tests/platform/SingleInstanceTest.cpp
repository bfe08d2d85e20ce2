/*
 * Tests how a second start of the program finds the first and passes its command line on through a
 * local socket. A successful first claim makes an instance primary, and after startListening later
 * claims reach its callback on another thread. The fixture gathers those lines in a locked list,
 * and tests wait on it before comparing. All instances in a test share one folder, which is what
 * makes them compete. Raw sockets stand in for crashed or misbehaving peers that the class itself
 * would not produce.
 */
#include "platform/SingleInstance.h"

#include "platform/AppFolders.h"

#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
using quillet::platform::SingleInstance;
using Claim = SingleInstance::Claim;

/** Collects what a listener receives, from its thread. */
struct Received
{
    // Guards lines, which the listener's thread fills while the test's thread reads it.
    std::mutex lock;
    std::condition_variable changed;
    juce::StringArray lines;

    void add (const juce::String& line)
    {
        std::lock_guard<std::mutex> guard (lock);
        lines.add (line);
        changed.notify_all();
    }

    bool waitForCount (int count)
    {
        std::unique_lock<std::mutex> guard (lock);
        // The condition is checked under the lock before sleeping, so lines that came in earlier
        // count too. Gives false after ten seconds.
        return changed.wait_for (guard, std::chrono::seconds (10), [&] { return lines.size() >= count; });
    }

    // Returns a copy, so comparisons run without the lock.
    juce::StringArray snapshot()
    {
        std::lock_guard<std::mutex> guard (lock);
        return lines;
    }
};

class SingleInstanceTest : public ::testing::Test
{
protected:
    // By default trusts the user running the test. Tests that expect silence pass a shorter
    // timeout, because they have to sit it out.
    SingleInstance::Options options (uid_t trusted = ::geteuid(), int timeoutMs = 2000) const
    {
        SingleInstance::Options result;
        result.folder = folder;
        result.trustedUid = trusted;
        result.answerTimeoutMs = timeoutMs;
        return result;
    }

    void listen (SingleInstance& instance)
    {
        ASSERT_EQ (instance.claim ("first"), Claim::primary);
        // The callback refers to the fixture, which outlives the instances declared in a test
        // body. An ASSERT in here leaves only this helper, not the calling test.
        ASSERT_TRUE (instance.startListening ([this] (const juce::String& line) { received.add (line); }));
    }

    juce::File folder = juce::File (quillet::test::testRootFolder()).getChildFile ("runtime/Quillet Art Test");
    Received received;
};

TEST_F (SingleInstanceTest, SecondClaimHandsItsCommandLineToTheFirst)
{
    SingleInstance first (options());
    listen (first);

    struct stat info {};
    // lstat does not follow links, so the mode is that of the folder itself.
    ASSERT_EQ (::lstat (folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    // Covers a space, characters outside ASCII and an empty line. An empty command line is still a
    // message and must be delivered.
    const juce::String lines[] = { "/photos/a b.jpg", juce::String::fromUTF8 ("/fotos/\xc3\xa9t\xc3\xa9.jpg"), "" };
    for (const auto& line : lines)
    {
        SingleInstance later (options());
        EXPECT_EQ (later.claim (line), Claim::handedOff);
    }
    ASSERT_TRUE (received.waitForCount (3));
    EXPECT_EQ (received.snapshot(), juce::StringArray (lines, 3));
}

TEST_F (SingleInstanceTest, StaleSocketOfACrashedInstanceIsReplaced)
{
    // A socket file nobody listens on and no lock holder: what a crash leaves.
    ASSERT_TRUE (quillet::platform::createPrivateFolder (folder));
    {
        // Asked only for the socket path. It makes no claim, so it does not act as a running
        // instance.
        SingleInstance probe (options());
        const auto socketPath = probe.getSocketFile().getFullPathName().toStdString();
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, socketPath.c_str());
        // bind creates the socket file, and closing the descriptor does not remove it, which
        // leaves just the stale file.
        ASSERT_EQ (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        ::close (fd);
        ASSERT_TRUE (probe.getSocketFile().exists());
    }

    SingleInstance first (options());
    listen (first);
    SingleInstance later (options());
    EXPECT_EQ (later.claim ("/after/crash.jpg"), Claim::handedOff);
    ASSERT_TRUE (received.waitForCount (1));
    EXPECT_EQ (received.snapshot()[0], "/after/crash.jpg");
}

TEST_F (SingleInstanceTest, PeersOfAnotherUserAreRefusedAtBothEnds)
{
    // The listener trusts only another user id: this process is a stranger to it.
    {
        SingleInstance first (options (::geteuid() + 1));
        // Becoming primary involves no peer, so this succeeds even with a foreign trusted id.
        // Trust matters once someone connects.
        listen (first);
        SingleInstance later (options (::geteuid(), 500));
        EXPECT_EQ (later.claim ("/secret.jpg"), Claim::noAnswer);
    }
    // A caller that trusts only another user id never sends to this listener.
    {
        SingleInstance first (options());
        listen (first);
        SingleInstance later (options (::geteuid() + 1, 500));
        EXPECT_EQ (later.claim ("/secret.jpg"), Claim::noAnswer);
    }
    // Both listeners above report into this one list, so neither may have delivered a line.
    EXPECT_TRUE (received.snapshot().isEmpty());
}

TEST_F (SingleInstanceTest, OversizedOrTruncatedMessagesAreDropped)
{
    SingleInstance first (options());
    listen (first);
    const auto socketPath = first.getSocketFile().getFullPathName().toStdString();

    auto connectRaw = [&] {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, socketPath.c_str());
        // EXPECT is used since ASSERT cannot appear in a function that returns a value.
        EXPECT_EQ (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        return fd;
    };
    {
        const int fd = connectRaw();
        // A message starts with its length in four little-endian bytes; these announce 2147483647.
        const unsigned char tooLong[4] = { 0xff, 0xff, 0xff, 0x7f };
        ASSERT_EQ (::send (fd, tooLong, 4, MSG_NOSIGNAL), 4);
        char receipt = 0;
        EXPECT_EQ (::recv (fd, &receipt, 1, 0), 0); // closed without a receipt
        ::close (fd);
    }
    {
        const int fd = connectRaw();
        // Announces ten bytes but carries two. Closing the sending side afterwards tells the
        // listener that no more will come, while the receipt could still be read.
        const unsigned char promisesTen[6] = { 10, 0, 0, 0, 'a', 'b' };
        ASSERT_EQ (::send (fd, promisesTen, 6, MSG_NOSIGNAL), 6);
        ::shutdown (fd, SHUT_WR);
        char receipt = 0;
        EXPECT_EQ (::recv (fd, &receipt, 1, 0), 0);
        ::close (fd);
    }

    // The listener still serves well-formed callers afterwards.
    SingleInstance later (options());
    // One byte over the limit gives noAnswer, and the same object can then still hand off a normal
    // line.
    EXPECT_EQ (later.claim (juce::String::repeatedString ("x", (int) SingleInstance::maxMessageBytes + 1)), Claim::noAnswer);
    EXPECT_EQ (later.claim ("/fine.jpg"), Claim::handedOff);
    ASSERT_TRUE (received.waitForCount (1));
    EXPECT_EQ (received.snapshot(), juce::StringArray { "/fine.jpg" });
}

TEST_F (SingleInstanceTest, AfterTheFirstStopsTheNextBecomesFirst)
{
    {
        SingleInstance first (options());
        listen (first);
        first.stopListening();
        // Checked while the object still exists, so the removal is the work of stopListening and
        // not of the destructor.
        EXPECT_FALSE (first.getSocketFile().exists());
    }
    SingleInstance next (options());
    EXPECT_EQ (next.claim ("second run"), Claim::primary);
}

TEST_F (SingleInstanceTest, AFolderOthersCanEnterIsNotUsed)
{
    ASSERT_TRUE (folder.createDirectory());
    // createPrivateFolder tightens our own folder; a symlink in its place is refused.
    auto target = folder.getSiblingFile ("elsewhere");
    ASSERT_TRUE (target.createDirectory());
    // symlink fails if the path is taken, so the real folder has to go first.
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()), 0);

    SingleInstance instance (options());
    // The link leads to a usable folder of the same user, yet the answer must be unavailable, not
    // primary.
    EXPECT_EQ (instance.claim ("x"), Claim::unavailable);
}
} // namespace
