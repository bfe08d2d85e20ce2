// Child programs from an argument vector, their output lines and exit status,
// and the switch to another user.
#include "platform/SpawnedProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using quillet::platform::SpawnedProcess;

namespace
{
// What one run produced. The status starts at -1, so a child that never started is not taken for
// one that exited with 0.
struct Outcome
{
    std::vector<std::string> lines;
    int status = -1;
    int spawnError = 0;
};

// Runs a request to its end. The output is read until readLine returns false and only then is wait
// called, so a child that prints much is not left stuck on unread output while the parent waits
// for it.
Outcome runToEnd (SpawnedProcess::Request request, size_t maxLength = 4096)
{
    Outcome outcome;
    auto process = SpawnedProcess::start (request, outcome.spawnError);
    // Without a process there is nothing to read or wait for: the caller gets the error number, no
    // lines and a status of -1.
    if (process == nullptr)
        return outcome;
    std::string line;
    while (process->readLine (line, maxLength))
        outcome.lines.push_back (line);
    outcome.status = process->wait();
    return outcome;
}
} // namespace

TEST (SpawnedProcessTest, ReadsLinesAndTheExitStatus)
{
    // The printf program itself turns a backslash and n into a line break, so the first text gives
    // three lines, and the last counts although no break ends it. A child ended by a signal is
    // expected to report 128 plus its number: TERM is 15, so 143.
    const struct
    {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;
        int status;
    } cases[] = {
        { { "/usr/bin/printf", "one\\ntwo\\nlast without end" }, { "one", "two", "last without end" }, 0 },
        { { "/usr/bin/printf", "a; echo b $(id)\\n" }, { "a; echo b $(id)" }, 0 },  // no shell sees the text
        { { "/bin/false" }, {}, 1 },
        { { "/bin/sh", "-c", "kill -TERM $$" }, {}, 128 + 15 },
    };
    for (const auto& c : cases)
    {
        SpawnedProcess::Request request;
        request.arguments = c.arguments;
        const auto outcome = runToEnd (request);
        EXPECT_EQ (outcome.spawnError, 0);
        EXPECT_EQ (outcome.lines, c.lines) << c.arguments.front();
        EXPECT_EQ (outcome.status, c.status) << c.arguments.front();
    }
}

TEST (SpawnedProcessTest, AProgramThatCannotRunIsAnErrorNumber)
{
    // The failure has to arrive through spawnError, not as the exit status of a child that was
    // started and then gave up.
    for (const char* program : { "/no/such/program", "relative-program", "" })
    {
        SpawnedProcess::Request request;
        request.arguments = { program };
        const auto outcome = runToEnd (request);
        EXPECT_EQ (outcome.spawnError, ENOENT) << program;
    }
}

TEST (SpawnedProcessTest, GivesTheChildExactlyTheEnvironmentAsked)
{
    SpawnedProcess::Request request;
    request.arguments = { "/usr/bin/env" };
    // The list replaces the inherited environment instead of adding to it. The env program prints
    // one line per variable, so anything passed on from the test, such as PATH, would show up as
    // an extra line.
    request.environment = std::vector<std::string> { "ONLY=this" };
    EXPECT_EQ (runToEnd (request).lines, std::vector<std::string> { "ONLY=this" });
}

TEST (SpawnedProcessTest, CutsOverlongLines)
{
    SpawnedProcess::Request request;
    request.arguments = { "/usr/bin/printf", std::string (10000, 'x') + "\\nnext\\n" };
    // With a limit of 100 the other 9900 letters are dropped up to the line break. They must not
    // come back as 99 further lines, so "next" is the second line.
    const auto outcome = runToEnd (request, 100);
    ASSERT_EQ (outcome.lines.size(), 2u);
    EXPECT_EQ (outcome.lines[0], std::string (100, 'x'));
    EXPECT_EQ (outcome.lines[1], "next");
}

TEST (SpawnedProcessTest, BecomesAnotherUserWithItsGroupsOnly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching users needs root";
    const auto nobody = quillet::platform::findUserAccount (65534);
    if (! nobody.has_value())
        GTEST_SKIP() << "no user 65534 (nobody) on this system";

    SpawnedProcess::Request request;
    request.arguments = { "/usr/bin/id" };
    request.runAs = nobody;
    const auto outcome = runToEnd (request);
    ASSERT_EQ (outcome.status, 0);
    ASSERT_EQ (outcome.lines.size(), 1u);
    // A search backwards from position 0 can match only at the start of the line, where id prints
    // the user.
    EXPECT_EQ (outcome.lines[0].rfind ("uid=65534(", 0), 0u) << outcome.lines[0];
    // The line also lists the groups, so "(root)" anywhere in it would mean that a root identity
    // survived the switch.
    EXPECT_EQ (outcome.lines[0].find ("(root)"), std::string::npos) << outcome.lines[0];
}

TEST (SpawnedProcessTest, InvokingUserComesFromSudoOrPkexecOnlyAsRoot)
{
    using quillet::platform::invokingUserId;
    using quillet::platform::parseUserId;
    EXPECT_EQ (parseUserId ("1000"), std::optional<uid_t> (1000));
    // A text is refused whole: a sign, a leading space or a trailing letter is enough, and
    // 99999999999 does not fit into a 32-bit uid_t.
    for (const char* bad : { "", "-1", "10x", "99999999999", " 7" })
        EXPECT_FALSE (parseUserId (bad).has_value()) << bad;

    ::setenv ("SUDO_UID", "1234", 1);
    ::unsetenv ("PKEXEC_UID");
    // Any user can set SUDO_UID in their own environment, so it counts only when the process runs
    // as root.
    if (::geteuid() == 0)
        EXPECT_EQ (invokingUserId(), std::optional<uid_t> (1234));
    else
        EXPECT_FALSE (invokingUserId().has_value());
    ::setenv ("SUDO_UID", "0", 1);
    // Zero names root itself and gives no invoking user, even when the process runs as root.
    EXPECT_FALSE (invokingUserId().has_value());
    ::unsetenv ("SUDO_UID");
}
