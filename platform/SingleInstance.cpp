/*
 * Lets one process hold a file lock and serve a Unix socket, while later ones send it their
 * command line. claim() alternates between trying the lock and handOff(); the winner binds the
 * socket in becomeListener(), and startListening() lends that socket to a ListenerThread. Callers
 * that connect between those two steps wait in the socket's backlog. Shutdown runs in reverse: the
 * thread ends first, then the socket goes, and the destructor releases the lock last.
 */
#include "platform/SingleInstance.h"

#include "platform/AppFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillet::platform
{
namespace
{
    // Widened to a signed type so that a deadline already past gives a negative remainder, not a
    // huge unsigned one.
    int64_t nowMs() { return (int64_t) juce::Time::getMillisecondCounter(); }

    // Message: 4-byte little-endian length, then the command line in UTF-8.
    // Receipt: one byte.
    constexpr unsigned char receiptByte = 0x51;
    // A caller that connected must send its whole message within this time, so
    // that a stuck caller cannot hold up the ones behind it for long.
    constexpr int callerMessageTimeoutMs = 2000;


    /** Waits for fd to become ready for events; false on timeout or error. */
    bool waitFor (int fd, short events, int64_t deadlineMs)
    {
        for (;;)
        {
            // Worked out again on each pass, so that signals interrupting poll cannot stretch the
            // wait.
            const auto remaining = deadlineMs - nowMs();
            if (remaining <= 0)
                return false;
            pollfd entry { fd, events, 0 };
            const int result = ::poll (&entry, 1, (int) remaining);
            // A hang-up or error on fd counts as ready too; the send or recv that follows reports
            // it.
            if (result > 0)
                return true;
            if (result < 0 && errno != EINTR)
                return false;
        }
    }

    // Sends size bytes in as many partial sends as it takes, with one deadline for them all. Size
    // 0, as for an empty command line, succeeds without touching the socket.
    bool writeAll (int fd, const void* data, size_t size, int64_t deadlineMs)
    {
        auto* bytes = static_cast<const char*> (data);
        while (size > 0)
        {
            if (! waitFor (fd, POLLOUT, deadlineMs))
                return false;
            // With MSG_NOSIGNAL a closed peer gives an EPIPE error; a plain send would raise
            // SIGPIPE, which by default ends the process.
            const auto written = ::send (fd, bytes, size, MSG_NOSIGNAL);
            if (written < 0)
            {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return false;
            }
            bytes += written;
            size -= (size_t) written;
        }
        return true;
    }

    // Fills data completely or answers false. A 4-byte header may arrive as 1 byte and then 3; the
    // loop joins them, and never asks for more than is still missing, so bytes of the next part
    // stay in the socket.
    bool readExactly (int fd, void* data, size_t size, int64_t deadlineMs)
    {
        auto* bytes = static_cast<char*> (data);
        while (size > 0)
        {
            if (! waitFor (fd, POLLIN, deadlineMs))
                return false;
            const auto got = ::recv (fd, bytes, size, 0);
            if (got == 0)
                return false; // closed early
            if (got < 0)
            {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return false;
            }
            bytes += got;
            size -= (size_t) got;
        }
        return true;
    }

    // The kernel supplies the user id of the process at the other end, so the peer has no say in
    // it. Both sides use this: serve() on its callers, handOff() on the listener.
    bool peerIsUser (int fd, uid_t trustedUid)
    {
        ucred credentials {};
        socklen_t length = sizeof (credentials);
        if (::getsockopt (fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof (credentials))
            return false;
        return credentials.uid == trustedUid;
    }

    // False when the path and its terminating zero do not fit into sun_path. claim() checks this
    // before anything else, which is why becomeListener() and handOff() can ignore the answer for
    // the same path.
    bool makeAddress (const juce::File& socketFile, sockaddr_un& address)
    {
        std::memset (&address, 0, sizeof (address));
        address.sun_family = AF_UNIX;
        const auto path = socketFile.getFullPathName().toStdString();
        if (path.size() >= sizeof (address.sun_path))
            return false;
        std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
        return true;
    }

    // Setting fd to -1 makes a second call harmless: the old number could by then belong to
    // another open file.
    void closeIfOpen (int& fd)
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
    }
}

//==============================================================================
class SingleInstance::ListenerThread : public juce::Thread
{
public:
    ListenerThread (int listeningSocket, uid_t trusted, std::function<void (const juce::String&)> callback)
        : juce::Thread ("SingleInstanceListener"),
          listenFd (listeningSocket), trustedUid (trusted), onCommandLine (std::move (callback))
    {
        // The poll in run() has no timeout, so a byte in this pipe is what ends it. Without the
        // pipe the thread could not be woken, and isUsable() makes startListening() give up.
        if (::pipe2 (wakePipe, O_CLOEXEC) != 0)
            wakePipe[0] = wakePipe[1] = -1;
    }

    ~ListenerThread() override
    {
        stop();
        closeIfOpen (wakePipe[0]);
        closeIfOpen (wakePipe[1]);
    }

    bool isUsable() const { return wakePipe[0] >= 0; }

    // The exit flag is set before the wake byte is written, so the woken thread finds it set. The
    // wait has no time limit: a callback in progress finishes first, and the callback itself must
    // therefore not call this.
    void stop()
    {
        signalThreadShouldExit();
        if (wakePipe[1] >= 0)
        {
            const char wake = 1;
            [[maybe_unused]] auto ignored = ::write (wakePipe[1], &wake, 1);
        }
        stopThread (-1);
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            pollfd entries[2] = { { listenFd, POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };
            const int result = ::poll (entries, 2, -1);
            if (result < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Looked at before the socket, so that a caller waiting at the same moment is not
            // accepted during a stop.
            if (entries[1].revents != 0 || threadShouldExit())
                return;
            if ((entries[0].revents & POLLIN) == 0)
                continue;

            const int caller = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (caller < 0)
                continue;
            // Callers are served one at a time; the next one waits in the backlog until the
            // callback for this one has returned.
            serve (caller);
            ::close (caller);
        }
    }

private:
    void serve (int caller)
    {
        // Callers of another user are dropped without reading a byte.
        if (! peerIsUser (caller, trustedUid))
            return;

        // One deadline covers header, text and receipt together, so a caller gains no time by
        // sending in small pieces.
        const auto deadline = nowMs() + callerMessageTimeoutMs;
        unsigned char header[4];
        if (! readExactly (caller, header, sizeof (header), deadline))
            return;
        // The bytes 2c 01 00 00 give 0x2c + 0x01 * 256 = 300. Each byte is widened first, because
        // a byte of 0x80 or more shifted by 24 would not fit an int.
        const uint32_t length = (uint32_t) header[0] | ((uint32_t) header[1] << 8)
                              | ((uint32_t) header[2] << 16) | ((uint32_t) header[3] << 24);
        // Tested before the allocation below, since four header bytes can announce almost 4 GB.
        if (length > maxMessageBytes)
            return;

        juce::HeapBlock<char> text ((size_t) length + 1, true);
        if (length > 0 && ! readExactly (caller, text.get(), length, deadline))
            return;

        // The receipt goes out before the callback runs, so the caller need not wait for the work
        // itself. If it cannot be sent, the command line is dropped, as the caller will not count
        // it as delivered.
        if (! writeAll (caller, &receiptByte, 1, deadline))
            return;
        onCommandLine (juce::String::fromUTF8 (text.get(), (int) length));
    }

    // Borrowed from SingleInstance, which closes it after this thread has ended.
    int listenFd;
    uid_t trustedUid;
    std::function<void (const juce::String&)> onCommandLine;
    // Read end, then write end; both -1 when the pipe could not be made.
    int wakePipe[2] { -1, -1 };
};

//==============================================================================
juce::File SingleInstance::defaultFolder (const juce::String& applicationFolderName)
{
    return userRuntimeRoot().getChildFile (applicationFolderName);
}

SingleInstance::Options SingleInstance::defaultOptions (const juce::String& applicationFolderName)
{
    Options result;
    result.folder = defaultFolder (applicationFolderName);
    result.trustedUid = ::geteuid();
    return result;
}

SingleInstance::SingleInstance (Options chosenOptions) : options (std::move (chosenOptions)) {}

SingleInstance::~SingleInstance()
{
    // This must come before the lock is released. Otherwise a new instance could take the lock and
    // bind its own socket, and stopListening() would then remove that one.
    stopListening();
    closeIfOpen (lockFd);
}

juce::File SingleInstance::getSocketFile() const { return options.folder.getChildFile ("instance.sock"); }
juce::File SingleInstance::getLockFile() const { return options.folder.getChildFile ("instance.lock"); }

bool SingleInstance::folderIsPrivate() const
{
    if (! createPrivateFolder (options.folder))
        return false;
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the directory
    // test below.
    if (::lstat (options.folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    // The mask 077 picks the group and other bits: 0700 leaves 0 and passes, 0750 leaves 050 and
    // fails.
    return S_ISDIR (info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

SingleInstance::Claim SingleInstance::claim (const juce::String& commandLine)
{
    jassert (lockFd < 0); // claim once

    sockaddr_un address;
    if (! folderIsPrivate() || ! makeAddress (getSocketFile(), address))
        return Claim::unavailable;

    const auto utf8 = commandLine.toStdString();
    // Shared by all attempts, so retries do not extend the total wait.
    const auto deadline = nowMs() + options.answerTimeoutMs;
    for (;;)
    {
        // O_CLOEXEC matters for the lock: flock belongs to the open file, and a child program that
        // inherited it would keep the lock after this process ended. O_NOFOLLOW refuses a symbolic
        // link at this path.
        lockFd = ::open (getLockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd < 0)
            return Claim::unavailable;

        if (::flock (lockFd, LOCK_EX | LOCK_NB) == 0)
        {
            if (becomeListener())
                return Claim::primary;
            closeIfOpen (lockFd);
            return Claim::unavailable;
        }
        // Read before the close, which may change errno.
        const bool heldByAnother = (errno == EWOULDBLOCK);
        closeIfOpen (lockFd);
        if (! heldByAnother)
            return Claim::unavailable;

        // The lock holder may be starting (not listening yet) or quitting (no
        // longer listening, lock about to be free): try again until the deadline.
        const auto attempt = handOff (utf8, deadline);
        // Only notListening is tried again, because nothing was sent then. After a failure the
        // command line may already have arrived, and a second try could deliver it twice.
        if (attempt != HandOff::notListening)
            return attempt == HandOff::delivered ? Claim::handedOff : Claim::noAnswer;
        if (nowMs() >= deadline)
            return Claim::noAnswer;
        // With the default 10000 ms this allows about 200 rounds. Each starts with the lock again,
        // so this process becomes primary if the holder has quit meanwhile.
        juce::Thread::sleep (50);
    }
}

// Call it only with the lock held: it removes the socket file at the path, which would cut a
// running listener off from new callers.
bool SingleInstance::becomeListener()
{
    sockaddr_un address;
    makeAddress (getSocketFile(), address);

    // Whatever lies at the socket path belongs to an instance that no longer
    // holds the lock (a crash): replace it.
    ::unlink (address.sun_path);

    listenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0)
        return false;
    // The mode is set between bind and listen. Connections are refused until listen, so nobody
    // gets in while the mode still depends on the umask.
    if (::bind (listenFd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
        || ::chmod (address.sun_path, 0600) != 0
        || ::listen (listenFd, 16) != 0)
    {
        closeIfOpen (listenFd);
        ::unlink (address.sun_path);
        return false;
    }
    return true;
}

// Makes a single attempt. The answer notListening means that no byte was sent; failed covers
// everything from an oversized text to a missing receipt.
SingleInstance::HandOff SingleInstance::handOff (const std::string& utf8, int64_t deadlineMs) const
{
    if (utf8.size() > maxMessageBytes)
        return HandOff::failed;

    sockaddr_un address;
    makeAddress (getSocketFile(), address);
    int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return HandOff::failed;
    if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
    {
        // ECONNREFUSED is a socket file without a listener, ENOENT a file not made yet or already
        // removed.
        const bool notListening = (errno == ECONNREFUSED || errno == ENOENT || errno == EAGAIN || errno == EINTR);
        closeIfOpen (fd);
        return notListening ? HandOff::notListening : HandOff::failed;
    }

    auto result = HandOff::failed;
    // A listener of another user is never told anything.
    if (peerIsUser (fd, options.trustedUid))
    {
        const auto length = (uint32_t) utf8.size();
        // Lowest byte first whatever the machine's own order, to match how serve() puts the length
        // together.
        const unsigned char header[4] = { (unsigned char) (length & 0xff), (unsigned char) ((length >> 8) & 0xff),
                                          (unsigned char) ((length >> 16) & 0xff), (unsigned char) (length >> 24) };
        unsigned char receipt = 0;
        if (writeAll (fd, header, sizeof (header), deadlineMs)
            && writeAll (fd, utf8.data(), utf8.size(), deadlineMs)
            && readExactly (fd, &receipt, 1, deadlineMs)
            && receipt == receiptByte)
            result = HandOff::delivered;
    }
    closeIfOpen (fd);
    return result;
}

// Refuses when claim() has not made a socket, when a listener already runs, or when the callback
// is empty. The member is set only once the thread has started, so a failed start leaves listener
// null.
bool SingleInstance::startListening (std::function<void (const juce::String&)> onCommandLine)
{
    if (listenFd < 0 || listener != nullptr || ! onCommandLine)
        return false;
    auto thread = std::make_unique<ListenerThread> (listenFd, options.trustedUid, std::move (onCommandLine));
    if (! thread->isUsable() || ! thread->startThread())
        return false;
    listener = std::move (thread);
    return true;
}

// The thread must have ended before the socket is closed, since it polls the same descriptor.
// Calling this again does nothing, and startListening() answers false from here on because
// listenFd is -1.
void SingleInstance::stopListening()
{
    if (listener != nullptr)
        listener->stop();
    listener.reset();
    if (listenFd >= 0)
    {
        // Still holding the lock, so the socket file is ours to remove. Later
        // launches now find nobody listening and wait for the lock instead.
        ::unlink (getSocketFile().getFullPathName().toRawUTF8());
        closeIfOpen (listenFd);
    }
}
} // namespace quillet::platform
