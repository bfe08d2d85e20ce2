/*
 * Forks and executes a program, with one pipe carrying its standard output to readLine() and a
 * second, short-lived one telling start() whether exec worked. becomeChild() is the child's side
 * and never returns. The object owns the read end of the output pipe and the duty to reap the
 * child. wait() settles both and keeps the status for later calls; it closes the pipe, so output
 * has to be read before it.
 */
#include "platform/SpawnedProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillet::platform
{
namespace
{
    // The pointers lead into the strings' own buffers, so texts must stay alive and unchanged
    // until exec. The null at the end is the terminator execve needs.
    std::vector<char*> pointersTo (std::vector<std::string>& texts)
    {
        std::vector<char*> pointers;
        for (auto& text : texts)
            pointers.push_back (text.data());
        pointers.push_back (nullptr);
        return pointers;
    }

    /** Runs in the forked child: only async-signal-safe calls until exec. */
    [[noreturn]] void becomeChild (const std::optional<UserAccount>& runAs, int outputFd, int errorReportFd,
                                   char* const* argv, char* const* envp)
    {
        // Sends errno to start() and ends the child. _exit skips the exit handlers and buffered
        // output that were copied from the parent.
        auto fail = [errorReportFd] (int status) {
            const int error = errno;
            (void) ::write (errorReportFd, &error, sizeof error);
            ::_exit (status);
        };

        // The copies made by dup2 stay open across exec, while the pipe ends themselves are
        // close-on-exec and vanish.
        const int nullFd = ::open ("/dev/null", O_RDONLY);
        if (nullFd < 0 || ::dup2 (nullFd, STDIN_FILENO) < 0 || ::dup2 (outputFd, STDOUT_FILENO) < 0)
            fail (127);

        if (runAs.has_value())
        {
            // Groups first, then the group id, then the user id: after setuid
            // the others can no longer be changed.
            if (::setgroups (runAs->groups.size(), runAs->groups.data()) != 0
                || ::setgid (runAs->gid) != 0 || ::setuid (runAs->uid) != 0)
                fail (SpawnedProcess::cannotSwitchUserStatus);
            if (::getuid() != runAs->uid || ::geteuid() != runAs->uid
                || ::getgid() != runAs->gid || ::getegid() != runAs->gid)
            {
                errno = EPERM;
                fail (SpawnedProcess::cannotSwitchUserStatus);
            }
            // Root must be gone for good.
            if (runAs->uid != 0 && ::setuid (0) == 0)
            {
                errno = EPERM;
                fail (SpawnedProcess::cannotSwitchUserStatus);
            }
            // The parent's working directory may be closed to the new user.
            if (::chdir ("/") != 0)
                fail (SpawnedProcess::cannotSwitchUserStatus);
        }

        ::execve (argv[0], argv, envp);
        // Reached only when execve failed, as it does not return otherwise.
        fail (127);
        ::_exit (127);
    }
} // namespace

std::unique_ptr<SpawnedProcess> SpawnedProcess::start (const Request& request, int& errorNumber)
{
    errorNumber = 0;
    if (request.arguments.empty() || request.arguments.front().empty() || request.arguments.front()[0] != '/')
    {
        errorNumber = ENOENT;
        return nullptr;
    }

    // Everything the child needs is prepared before fork: after it, a
    // multi-threaded parent's child may not allocate.
    auto arguments = request.arguments;
    // Points into the local copy, because argv needs writable characters and request is const.
    auto argv = pointersTo (arguments);
    std::vector<std::string> environment;
    std::vector<char*> envp;
    if (request.environment.has_value())
    {
        environment = *request.environment;
        envp = pointersTo (environment);
    }
    char* const* childEnvironment = request.environment.has_value() ? envp.data() : environ;

    int output[2];
    if (::pipe2 (output, O_CLOEXEC) != 0)
    {
        errorNumber = errno;
        return nullptr;
    }
    // The child writes errno here when it cannot exec; a successful exec
    // closes it, so the parent reads nothing.
    int errorReport[2];
    if (::pipe2 (errorReport, O_CLOEXEC) != 0)
    {
        errorNumber = errno;
        ::close (output[0]);
        ::close (output[1]);
        return nullptr;
    }

    const pid_t pid = ::fork();
    if (pid < 0)
    {
        errorNumber = errno;
        for (int fd : { output[0], output[1], errorReport[0], errorReport[1] })
            ::close (fd);
        return nullptr;
    }
    if (pid == 0)
        becomeChild (request.runAs, output[1], errorReport[1], argv.data(), childEnvironment);

    ::close (output[1]);
    ::close (errorReport[1]);
    // The parent's write end had to be closed first: read answers 0 once the last write end is
    // gone, and would otherwise block forever after a successful exec.
    int childError = 0;
    ssize_t got;
    do
        got = ::read (errorReport[0], &childError, sizeof childError);
    while (got < 0 && errno == EINTR);
    ::close (errorReport[0]);

    // From here the object owns the pid and the read end, so the failure path below cleans up
    // through it.
    std::unique_ptr<SpawnedProcess> process (new SpawnedProcess (pid, output[0]));
    if (got == (ssize_t) sizeof childError)
    {
        process->wait();
        // ECHILD stands in for a reported 0, so a null answer always comes with a nonzero error
        // number.
        errorNumber = childError != 0 ? childError : ECHILD;
        return nullptr;
    }
    return process;
}

SpawnedProcess::SpawnedProcess (pid_t processId, int fd) : pid (processId), outputFd (fd) {}

SpawnedProcess::~SpawnedProcess()
{
    wait();
}

// Serves complete lines from pending before it reads more, so one read can feed several calls.
// With "ab\ncd" pending it answers "ab" and keeps "cd".
bool SpawnedProcess::readLine (std::string& line, size_t maxLength)
{
    line.clear();
    for (;;)
    {
        const auto end = pending.find ('\n');
        if (end != std::string::npos)
        {
            line = pending.substr (0, std::min (end, maxLength));
            pending.erase (0, end + 1);
            return true;
        }
        if (endOfOutput || outputFd < 0)
        {
            if (pending.empty())
                return false;
            // Output that ends without a line end still counts as a last line; the call after it
            // answers false.
            line = pending.substr (0, std::min (pending.size(), maxLength));
            pending.clear();
            return true;
        }
        // A line without an end is kept to maxLength; the rest until the next
        // line end is dropped so that a babbling child cannot grow memory.
        if (pending.size() > maxLength)
        {
            line = pending.substr (0, maxLength);
            pending.clear();
            char c = 0;
            ssize_t got;
            // One byte at a time, so that nothing after the line end is taken: it belongs to the
            // next line.
            while ((got = ::read (outputFd, &c, 1)) == 1 && c != '\n') {}
            if (got <= 0 && ! (got < 0 && errno == EINTR))
                endOfOutput = true;
            return true;
        }
        char buffer[4096];
        const ssize_t got = ::read (outputFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            endOfOutput = true;
        else
            pending.append (buffer, (size_t) got);
    }
}

// The pipe is closed before waiting. A child still writing then gets SIGPIPE or an error, where a
// full pipe that nobody reads would block it, and this wait, forever.
int SpawnedProcess::wait()
{
    if (exitStatus.has_value())
        return *exitStatus;
    if (outputFd >= 0)
    {
        ::close (outputFd);
        outputFd = -1;
    }
    int status = 0;
    pid_t result;
    do
        result = ::waitpid (pid, &status, 0);
    while (result < 0 && errno == EINTR);

    // 127 also stands for a child that could not be waited for. One ended by SIGTERM (15) gives
    // 128 + 15 = 143.
    if (result != pid)
        exitStatus = 127;
    else if (WIFEXITED (status))
        exitStatus = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        exitStatus = 128 + WTERMSIG (status);
    else
        exitStatus = 127;
    return *exitStatus;
}

void SpawnedProcess::terminate()
{
    // Once the child is reaped its pid may be given to another process, which must not get the
    // signal.
    if (! exitStatus.has_value())
        ::kill (pid, SIGTERM);
}
} // namespace quillet::platform
