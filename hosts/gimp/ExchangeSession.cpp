/*
 * Runs one editing round trip with a separate program by way of files in a private folder.
 * runSession clears old exchange files, writes the request, starts the program and polls until the
 * applied marker shows up or the program ends, then reads the result from the same file name the
 * request had. ExchangeFolder holds an open descriptor of the folder, and its file operations go
 * through that descriptor. A caller gets the folder from ExchangeFolder::open and the program from
 * findProgram. runSession does not take the lock itself, and it deletes exchange files at its
 * start and end, so tryLock has to succeed before it is called.
 */
#include "hosts/gimp/ExchangeSession.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace quillet::gimp
{
namespace
{
    constexpr const char* programName = "quillet-art";
    constexpr const char* launchArgument = "Photoshop";
    constexpr auto pollInterval = std::chrono::milliseconds (50);
    // While the marker is awaited, tick runs on every second poll, about every 2 * 50 = 100 ms.
    constexpr int pollsPerTick = 2;
    /** After the marker the program quits by itself; it is waited for this long. */
    constexpr auto exitGrace = std::chrono::seconds (10);
    /** Room for the two texts in front of the pixels. */
    constexpr size_t largestResultTexts = 64u << 20;
    /** What the extra data holds does not matter to the program; its length
        asks for the replay. */
    const std::vector<uint8_t> replayExtraData { 'G', 'I', 'M', 'P' };

    std::string errorText (int number) { return std::strerror (number); }

    // Tries the folder itself first and climbs to the parents only on ENOENT, so existing parents
    // are not touched. The comparison with parent_path() stops the recursion at the root. EEXIST
    // also comes back when the name is not a folder; ExchangeFolder::open finds that out through
    // O_DIRECTORY.
    bool makeFolder (const fs::path& folder, std::string& error)
    {
        if (::mkdir (folder.c_str(), 0700) == 0 || errno == EEXIST)
            return true;
        if (errno == ENOENT && folder.has_parent_path() && folder.parent_path() != folder
            && makeFolder (folder.parent_path(), error))
            return ::mkdir (folder.c_str(), 0700) == 0 || errno == EEXIST;
        error = "cannot create " + folder.string() + ": " + errorText (errno);
        return false;
    }

    // Loops because write may take only part of the data. Size 0 succeeds without a write, which
    // is how the empty flag file is made. On failure errno is left for the caller to report.
    bool writeAll (int fd, const uint8_t* data, size_t size)
    {
        while (size > 0)
        {
            const auto n = ::write (fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= (size_t) n;
        }
        return true;
    }

    std::string describeEnd (int status)
    {
        if (WIFEXITED (status))
        {
            const int code = WEXITSTATUS (status);
            if (code == 0)
                return "Quillet Art was closed without applying.";
            if (code == 174)
                return "Quillet Art could not read the picture GIMP handed over (exit status 174).";
            return "Quillet Art ended with exit status " + std::to_string (code) + " before applying.";
        }
        if (WIFSIGNALED (status))
            return "Quillet Art ended unexpectedly (signal " + std::to_string (WTERMSIG (status)) + ").";
        return "Quillet Art ended unexpectedly.";
    }

    /** Starts `program Photoshop` with stdin from /dev/null and none of this
        process's other descriptors (GIMP's pipes to the plug-in must not live on
        in it). The program ends with the plug-in: when GIMP stops the plug-in
        (its Cancel button), nobody would read a result any more. */
    pid_t startProgram (const fs::path& program, int& error)
    {
        // The argument strings are built before the fork because the child may not allocate
        // memory. They are local copies since execve wants pointers to non-const char.
        std::string programText = program.string();
        std::string argument = launchArgument;
        char* arguments[] = { programText.data(), argument.data(), nullptr };
        const pid_t parent = ::getpid();
        // This pipe tells a failed start from a good one. A successful exec closes the child's
        // end, so the parent reads 0 bytes; a failure before or at exec sends its errno as one
        // int.
        int report[2];
        if (::pipe2 (report, O_CLOEXEC) != 0)
        {
            error = errno;
            return -1;
        }
        const pid_t child = ::fork();
        if (child == 0)
        {
            // Only async-signal-safe calls until exec.
            ::close (report[0]);
            ::prctl (PR_SET_PDEATHSIG, SIGTERM);
            int failure = 0;
            // If the parent died before prctl took effect, no signal would ever come. A changed
            // parent id reveals that case, and the child gives up instead of running on alone.
            if (::getppid() != parent)
                failure = ESRCH;
            const int input = failure == 0 ? ::open ("/dev/null", O_RDONLY) : -1;
            if (failure == 0 && (input < 0 || ::dup2 (input, 0) < 0))
                failure = errno;
            if (failure == 0)
            {
                ::close_range (3, ~0u, CLOSE_RANGE_CLOEXEC); // the report pipe closes on exec too
                ::execve (programText.c_str(), arguments, environ);
                failure = errno;
            }
            (void) ::write (report[1], &failure, sizeof failure);
            ::_exit (127);
        }
        ::close (report[1]);
        if (child < 0)
        {
            error = errno;
            ::close (report[0]);
            return -1;
        }
        int failure = 0;
        ssize_t n;
        // Blocks until the child has either exec'd or reported. This ends only because the parent
        // has closed its own copy of the write end; with that open, end of file would never
        // arrive.
        while ((n = ::read (report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {}
        ::close (report[0]);
        // The child has failed and is about to exit, so it is reaped here and the caller has no
        // process left to wait for.
        if (n == (ssize_t) sizeof failure)
        {
            int status = 0;
            ::waitpid (child, &status, 0);
            error = failure;
            return -1;
        }
        return child;
    }

    /** Removes the exchange files when the session ends, however it ends. */
    struct FilesRemover
    {
        ExchangeFolder& folder;
        ~FilesRemover() { folder.removeExchangeFiles(); }
    };
} // namespace

// A relative XDG_DATA_HOME is ignored and HOME is tried instead. With neither usable the path is
// empty, which open() turns into an error.
fs::path ExchangeFolder::defaultPath()
{
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    fs::path base;
    if (dataHome != nullptr && dataHome[0] == '/')
        base = dataHome;
    else if (const char* home = std::getenv ("HOME"); home != nullptr && home[0] == '/')
        base = fs::path (home) / ".local" / "share";
    else
        return {};
    return base / commonFolderName;
}

std::optional<ExchangeFolder> ExchangeFolder::open (const fs::path& folder, std::string& error)
{
    if (folder.empty() || ! folder.is_absolute())
    {
        error = "no data folder (neither XDG_DATA_HOME nor HOME is set)";
        return std::nullopt;
    }
    if (! makeFolder (folder, error))
        return std::nullopt;
    // O_NOFOLLOW refuses a symbolic link as the last path component, and O_CLOEXEC keeps the
    // descriptor, and with it the lock, out of the started program.
    const int fd = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        error = folder.string() + " is not a folder of its own: " + errorText (errno);
        return std::nullopt;
    }
    // Owner and mode are checked on the descriptor, not the path, so they concern the very folder
    // that later calls use. Mode 0755 & 077 gives 055, so the folder is changed to 0700; 0700 &
    // 077 gives 0 and stays as it is.
    struct stat info {};
    if (::fstat (fd, &info) != 0 || info.st_uid != ::geteuid())
    {
        ::close (fd);
        error = folder.string() + " belongs to another user";
        return std::nullopt;
    }
    // Nobody else may place files where the program will look for them.
    if ((info.st_mode & 077) != 0 && ::fchmod (fd, 0700) != 0)
    {
        ::close (fd);
        error = "cannot make " + folder.string() + " private: " + errorText (errno);
        return std::nullopt;
    }
    return ExchangeFolder (folder, fd);
}

ExchangeFolder::ExchangeFolder (ExchangeFolder&& other) noexcept : folderPath (std::move (other.folderPath)), fd (other.fd)
{
    // Leaves a single owner: the destructor skips a negative descriptor, so the moved-from object
    // neither closes the folder nor ends the lock.
    other.fd = -1;
}

ExchangeFolder::~ExchangeFolder()
{
    if (fd >= 0)
        ::close (fd); // also ends the lock
}

// Does not wait. The lock belongs to this opening of the folder, so a second ExchangeFolder opened
// on the same path is refused, even within this process.
bool ExchangeFolder::tryLock()
{
    return ::flock (fd, LOCK_EX | LOCK_NB) == 0;
}

// Failures are ignored, since usually some of the files do not exist.
void ExchangeFolder::removeExchangeFiles()
{
    for (const char* name : { imageFileName, flagFileName, dataFileName, actionDataFileName })
        ::unlinkat (fd, name, 0);
}

// O_EXCL makes an existing name an error, so leftovers have to be removed first.
bool ExchangeFolder::writeNewFile (const char* name, const std::vector<uint8_t>& bytes, std::string& error)
{
    const int file = ::openat (fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
    {
        error = "cannot create " + (folderPath / name).string() + ": " + errorText (errno);
        return false;
    }
    const bool written = writeAll (file, bytes.data(), bytes.size());
    // Saved now because close may overwrite errno.
    const int writeError = errno;
    // close comes first in the condition so that it runs even after a failed write. Its own
    // failure counts too, as some file systems report a write error only then. The incomplete file
    // is removed.
    if (::close (file) != 0 || ! written)
    {
        error = "cannot write " + (folderPath / name).string() + ": " + errorText (written ? errno : writeError);
        ::unlinkat (fd, name, 0);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> ExchangeFolder::readFile (const char* name, size_t maxBytes, std::string& error) const
{
    // O_NONBLOCK keeps the open from hanging on a named pipe, which the regular-file check then
    // rejects.
    const int file = ::openat (fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
    {
        error = "cannot open " + std::string (name) + ": " + errorText (errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::vector<uint8_t>> bytes;
    if (::fstat (file, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_uid != ::geteuid())
        error = std::string (name) + " is not a file of this user's";
    else if ((uint64_t) info.st_size > maxBytes)
        error = std::string (name) + " is larger than any result for this picture";
    else
    {
        std::vector<uint8_t> data ((size_t) info.st_size);
        size_t done = 0;
        while (done < data.size())
        {
            const auto n = ::read (file, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += (size_t) n;
        }
        // Shrinks the buffer when the file ended before the size fstat gave. Bytes appended after
        // fstat are not read.
        data.resize (done);
        bytes = std::move (data);
    }
    ::close (file);
    return bytes;
}

// Called on every poll, so a data file that does not exist yet is the normal case and its error
// text is dropped. A file of more than 64 bytes counts as no marker.
bool ExchangeFolder::holdsAppliedMarker() const
{
    std::string ignored;
    const auto bytes = readFile (dataFileName, 64, ignored);
    return bytes.has_value() && platform::hostexchange::isAppliedMarker (*bytes);
}

std::optional<fs::path> findProgram (const fs::path& pluginFolder, const char* pathVariable)
{
    auto runnable = [] (const fs::path& candidate) {
        std::error_code error;
        // The regular-file test is needed because X_OK also succeeds on folders that may be
        // searched.
        return fs::is_regular_file (candidate, error) && ::access (candidate.c_str(), X_OK) == 0;
    };
    if (! pluginFolder.empty() && runnable (pluginFolder / programName))
        return pluginFolder / programName;
    const std::string path = pathVariable != nullptr ? pathVariable : "";
    size_t start = 0;
    // "/usr/bin::/opt" yields "/usr/bin", "" and "/opt"; the empty entry is not absolute and is
    // skipped. After the last entry start becomes size + 1, which ends the loop. A null variable
    // behaves like one empty entry.
    while (start <= path.size())
    {
        const auto end = std::min (path.find (':', start), path.size());
        const fs::path entry (path.substr (start, end - start));
        // Only absolute entries: a relative one would depend on GIMP's working folder.
        if (entry.is_absolute() && runnable (entry / programName))
            return entry / programName;
        start = end + 1;
    }
    return std::nullopt;
}

SessionOutcome runSession (ExchangeFolder& folder, const fs::path& program, const RequestImage& image,
                           const std::optional<std::string>& replayActionData, const std::function<void()>& tick)
{
    SessionOutcome outcome;
    // Files left from an earlier session would make writeNewFile fail, and an old marker would
    // pass for this session's answer at the first poll.
    folder.removeExchangeFiles();
    FilesRemover remover { folder };

    std::string error;
    if (replayActionData.has_value()
        && ! folder.writeNewFile (actionDataFileName, std::vector<uint8_t> (replayActionData->begin(), replayActionData->end()), error))
    {
        outcome.message = error;
        return outcome;
    }
    // The flag file is created only once the picture is completely written, and both exist before
    // the program starts.
    if (! folder.writeNewFile (imageFileName, writeRequest (image, replayActionData.has_value() ? replayExtraData : std::vector<uint8_t> {}), error)
        || ! folder.writeNewFile (flagFileName, {}, error))
    {
        outcome.message = error;
        return outcome;
    }

    int spawnError = 0;
    const pid_t child = startProgram (program, spawnError);
    if (child < 0)
    {
        outcome.message = "cannot start " + program.string() + ": " + errorText (spawnError);
        return outcome;
    }

    int status = 0;
    bool ended = false;
    bool applied = false;
    for (int poll = 0;; ++poll)
    {
        if (folder.holdsAppliedMarker())
        {
            applied = true;
            break;
        }
        // 0 means the program is still running. An error other than EINTR also ends the loop,
        // since there is then no child to wait for.
        const auto waited = ::waitpid (child, &status, WNOHANG);
        if (waited == child || (waited < 0 && errno != EINTR))
        {
            ended = true;
            // The marker may have come just before the end.
            applied = folder.holdsAppliedMarker();
            break;
        }
        if (tick && poll % pollsPerTick == 0)
            tick();
        std::this_thread::sleep_for (pollInterval);
    }

    // Reached without the marker only after the program has ended.
    if (! applied)
    {
        outcome.kind = SessionOutcome::Kind::notApplied;
        outcome.message = describeEnd (status);
        return outcome;
    }

    // Caps what is read into memory: 100 rows of 300 bytes allow 30000 + 67108864 = 67138864
    // bytes. The casts come before the multiplication so that it is done in size_t.
    const size_t maxBytes = (size_t) image.height * (size_t) image.rowBytes + largestResultTexts;
    const auto bytes = folder.readFile (imageFileName, maxBytes, error);
    std::optional<Result> result;
    if (bytes.has_value())
        result = readResult (bytes->data(), bytes->size(), image, error);

    // The result is already in memory, so this wait only lets the program finish and reaps it.
    // After ten seconds the session goes on without it. A child the loop already reaped must not
    // be waited for again.
    if (! ended)
    {
        const auto deadline = std::chrono::steady_clock::now() + exitGrace;
        while (::waitpid (child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        {
            if (tick)
                tick();
            std::this_thread::sleep_for (pollInterval);
        }
    }

    // Checked only after the wait, so the program gets its time to quit even when the result is
    // unreadable. kind keeps its initial value, as in the early returns above.
    if (! result.has_value())
    {
        outcome.message = "Quillet Art's result could not be read: " + error + ".";
        return outcome;
    }
    outcome.kind = SessionOutcome::Kind::applied;
    outcome.result = std::move (*result);
    return outcome;
}
} // namespace quillet::gimp
