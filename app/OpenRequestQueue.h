#pragma once

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>

namespace quillet::app
{
/** Holds command lines that arrive from later launches until the document can
    take them. While the program is busy (starting up, a dialog is showing, a
    render or a save is running) they wait here and are opened one by one once
    it is idle; in a host session they are refused, because the host owns the
    document and a second photo would break its hand-back. */
class OpenRequestQueue : private juce::Timer
{
public:
    /** What the queue asks of the document's owner. */
    class Target
    {
    public:
        virtual ~Target() = default;
        virtual bool isHostSession() const = 0;
        virtual bool isBusyForOpening() const = 0;
        virtual void openCommandLine (const juce::String& commandLine) = 0;
    };

    enum class Outcome { ignored, refused, queued, opened };

    /** How many command lines may wait; later ones beyond this are dropped. */
    static constexpr size_t maxWaiting = 16;
    /** How often a waiting queue checks whether the program became idle. */
    static constexpr int idleCheckIntervalMs = 200;

    /** targetProvider answers the current target, or null while there is none. */
    explicit OpenRequestQueue (std::function<Target*()> targetProvider);
    ~OpenRequestQueue() override;

    /** Opens the command line now, queues it or refuses it. */
    Outcome submit (const juce::String& commandLine);

    /** Opens what waits while the target is idle; answers how many were opened. */
    int openWaiting();

    size_t waitingCount() const { return waiting.size(); }

private:
    void timerCallback() override;

    std::function<Target*()> currentTarget;
    std::deque<juce::String> waiting;
};
} // namespace quillet::app
