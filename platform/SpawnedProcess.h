#pragma once

#include "platform/UserAccount.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillet::platform
{
/** A child program started from an argument vector (never through a shell)
    whose standard output is read line by line. Standard input is /dev/null;
    standard error is shared with this process. */
class SpawnedProcess
{
public:
    struct Request
    {
        /** arguments[0] is the program, an absolute path: nothing is looked up in PATH. */
        std::vector<std::string> arguments;
        /** The child's whole environment; this process's when unset. */
        std::optional<std::vector<std::string>> environment;
        /** Runs the child as this user (groups, group id, user id, each checked)
            instead of as this process's user. Needs root. */
        std::optional<UserAccount> runAs;
    };

    /** Exit status of a child that could not become the requested user. */
    static constexpr int cannotSwitchUserStatus = 125;

    /** Starts the program; on failure answers null and sets errorNumber (an errno
        value: the program could not be run, or the user could not be taken on). */
    static std::unique_ptr<SpawnedProcess> start (const Request& request, int& errorNumber);

    /** Waits for the child unless wait() already did. */
    ~SpawnedProcess();

    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;

    /** Blocks for the next output line, without its line end; lines longer than
        maxLength are cut there. False at the end of the output. */
    bool readLine (std::string& line, size_t maxLength = 4096);

    /** Waits for the child to end: its exit status, or 128 + the signal that ended it. */
    int wait();

    /** Asks the child to stop (SIGTERM). */
    void terminate();

    pid_t processId() const { return pid; }

private:
    SpawnedProcess (pid_t pid, int outputFd);

    pid_t pid;
    int outputFd;
    std::string pending;
    bool endOfOutput = false;
    std::optional<int> exitStatus;
};
} // namespace quillet::platform
