/*
 * Hands command lines to the target in order of arrival and keeps them while it is absent or busy.
 * submit() tries openWaiting() at once and starts the timer if anything is left; the timer repeats
 * openWaiting() until the queue is empty, which stops it. The target is asked for afresh before
 * each line.
 */
#include "app/OpenRequestQueue.h"

#include "app/OpenEventLog.h"

namespace quillet::app
{
OpenRequestQueue::OpenRequestQueue (std::function<Target*()> targetProvider)
    : currentTarget (std::move (targetProvider))
{
}

OpenRequestQueue::~OpenRequestQueue() { stopTimer(); }

OpenRequestQueue::Outcome OpenRequestQueue::submit (const juce::String& commandLine)
{
    if (commandLine.isEmpty())
        return Outcome::ignored;

    auto* target = currentTarget();
    if (target != nullptr && target->isHostSession())
    {
        logOpenEvent ("refused", commandLine);
        return Outcome::refused;
    }

    // With 16 waiting, the next line is dropped and answered like an empty one.
    if (waiting.size() >= maxWaiting)
        return Outcome::ignored;

    // Keep the order of arrival: a new request goes behind any waiting ones.
    waiting.push_back (commandLine);
    if (openWaiting() > 0 && waiting.empty())
        return Outcome::opened;

    logOpenEvent ("queued", commandLine);
    if (! isTimerRunning())
        startTimer (idleCheckIntervalMs);
    return Outcome::queued;
}

int OpenRequestQueue::openWaiting()
{
    int opened = 0;
    while (! waiting.empty())
    {
        auto* target = currentTarget();
        if (target == nullptr || target->isBusyForOpening())
            break;

        // The line is copied and removed before it is opened, so a nested call cannot open it
        // twice.
        const auto commandLine = waiting.front();
        waiting.pop_front();
        if (target->isHostSession())
        {
            logOpenEvent ("refused", commandLine);
            continue;
        }
        target->openCommandLine (commandLine);
        ++opened;
    }
    if (waiting.empty())
        stopTimer();
    return opened;
}

void OpenRequestQueue::timerCallback() { openWaiting(); }
} // namespace quillet::app
