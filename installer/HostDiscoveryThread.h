#pragma once

#include "installer/HostDiscovery.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace quillet::installer
{
/** Reads the desktop's application entries off the message thread and hands
    the whole batch to the message thread when done. */
class HostDiscoveryThread : private juce::Thread
{
public:
    using BatchCallback = std::function<void (std::vector<DesktopApplication>)>;

    /** onBatch runs on the message thread, at most once, and never after
        this object is gone. */
    HostDiscoveryThread (std::vector<std::filesystem::path> folders, BatchCallback onBatch);
    ~HostDiscoveryThread() override;

    void start() { startThread(); }

private:
    void run() override;

    struct Delivery
    {
        BatchCallback callback;
    };

    std::vector<std::filesystem::path> folders;
    std::shared_ptr<Delivery> delivery;
};
} // namespace quillet::installer
