#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** After start-up, does in the background the work the first render would
    otherwise begin with, so the first preview comes sooner. A render asked
    for meanwhile waits for it; deleting the object waits for it too. */
class LabWarmUpThread : public juce::Thread
{
public:
    LabWarmUpThread();
    ~LabWarmUpThread() override;

    void run() override;
    /** How long the work took; 0 until it is done. */
    double getSeconds() const noexcept { return seconds.load(); }
    bool isDone() const noexcept { return done.load(); }

private:
    std::atomic<double> seconds { 0.0 };
    std::atomic<bool> done { false };
};
