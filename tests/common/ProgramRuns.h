#pragma once

// Running a command-line tool and waiting on a running program, for tests
// that drive the real program from outside as a user or a host does.
#include <juce_core/juce_core.h>

#include <functional>

namespace quillet::test
{
/** The tool's standard output, trimmed; empty when it does not start. */
inline juce::String runTool (const juce::StringArray& arguments, int timeoutMs = 30000)
{
    juce::ChildProcess tool;
    if (! tool.start (arguments, juce::ChildProcess::wantStdOut))
        return {};
    auto output = tool.readAllProcessOutput();
    tool.waitForProcessToFinish (timeoutMs);
    return output.trim();
}

/** Calls check every 250 ms until it is true or the time is up. */
inline bool waitFor (int timeoutMs, const std::function<bool()>& check)
{
    for (auto start = juce::Time::getMillisecondCounter(); juce::Time::getMillisecondCounter() - start < (juce::uint32) timeoutMs;)
    {
        if (check())
            return true;
        juce::Thread::sleep (250);
    }
    return check();
}
} // namespace quillet::test
