#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace quillet::platform
{
/** Keeps one running instance of the program per user.

    The first process takes an exclusive lock in a private per-user folder
    (mode 0700, under $XDG_RUNTIME_DIR) and listens on a Unix domain socket
    beside it. A later process finds the lock taken, connects, checks that the
    listener belongs to the same user, sends its command line and waits for the
    listener's receipt; then it can exit. The listener checks each caller's user
    id (SO_PEERCRED) as well and drops callers of other users.

    The lock, not the socket file, decides who is first: a socket left behind by
    a crashed instance has no lock holder, so the next start replaces it. */
class SingleInstance
{
public:
    enum class Claim
    {
        primary,     ///< this process is the running instance; call startListening
        handedOff,   ///< the running instance received the command line
        noAnswer,    ///< another instance holds the lock but did not take the command line
        unavailable  ///< the folder is unsafe or no socket could be made: run without a hand-off
    };

    struct Options
    {
        /** Private folder holding the lock and the socket. */
        juce::File folder;
        /** The only user id accepted at either end of a connection. */
        uid_t trustedUid;
        /** How long a later instance waits for the running one to connect and answer. */
        int answerTimeoutMs = 10000;
    };

    /** Longest command line accepted, in UTF-8 bytes. */
    static constexpr uint32_t maxMessageBytes = 64 * 1024;

    /** $XDG_RUNTIME_DIR/<applicationFolderName>. */
    static juce::File defaultFolder (const juce::String& applicationFolderName);
    /** Options for the current user with the default folder. */
    static Options defaultOptions (const juce::String& applicationFolderName);

    explicit SingleInstance (Options options);
    ~SingleInstance();

    SingleInstance (const SingleInstance&) = delete;
    SingleInstance& operator= (const SingleInstance&) = delete;

    /** Becomes the running instance, or hands commandLine to the one that runs. */
    Claim claim (const juce::String& commandLine);

    /** Starts receiving command lines (only after claim() answered primary).
        The callback runs on the listener's own thread. */
    bool startListening (std::function<void (const juce::String&)> onCommandLine);
    /** Stops the listener thread and closes the socket; no callback runs
        after this returns. The lock is kept until destruction. */
    void stopListening();

    juce::File getSocketFile() const;
    juce::File getLockFile() const;

private:
    enum class HandOff { delivered, notListening, failed };

    bool folderIsPrivate() const;
    bool becomeListener();
    HandOff handOff (const std::string& utf8, int64_t deadlineMs) const;

    class ListenerThread;

    Options options;
    int lockFd = -1;
    int listenFd = -1;
    std::unique_ptr<ListenerThread> listener;
};
} // namespace quillet::platform
