#pragma once

#include "ui/SxActivityContainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>

class SxModalHost;

/** The modal pattern of every long operation: the work runs on this
    object's thread while the message thread waits in the activity panel's
    modal loop, showing the thread's status text every 50 ms. The panel sits
    centred on the given parent (the picture view), modal through the host,
    so the controls are off meanwhile. The thread is never killed: the window
    returns only after it has ended. */
class ThreadedActivityWindow : public juce::Thread,
                               private juce::Timer
{
public:
    static constexpr int statusIntervalMs = 50;

    ThreadedActivityWindow (const juce::String& message, int stopTimeoutMs, juce::Component& parent, SxModalHost& host);
    ~ThreadedActivityWindow() override;

    /** Starts the thread and waits in the modal loop until it has ended;
        true when the loop ended with a non-zero result. */
    bool runWindow (juce::Thread::Priority priority = juce::Thread::Priority::normal);

    /** May be called from the thread at any time. */
    void setStatusMessage (const juce::String& text);
    juce::String getStatusMessage() const;
    SxActivityContainer& getContainer() noexcept { return *container; }
    int getStopTimeoutMs() const noexcept { return stopTimeoutMs; }

private:
    void timerCallback() override;

    std::unique_ptr<SxActivityContainer> container;
    juce::Component& parent;
    SxModalHost& host;
    const int stopTimeoutMs;
    mutable std::mutex statusLock;
    juce::String status;
};
