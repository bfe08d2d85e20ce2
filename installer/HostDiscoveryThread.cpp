/*
 * Runs the desktop search on its own thread and posts the batch to the message thread through a
 * shared Delivery that can outlive the object.
 */
#include "installer/HostDiscoveryThread.h"

#include <juce_events/juce_events.h>

namespace quillet::installer
{
HostDiscoveryThread::HostDiscoveryThread (std::vector<std::filesystem::path> searchFolders, BatchCallback onBatch)
    : juce::Thread ("Quillet host search"), folders (std::move (searchFolders)), delivery (std::make_shared<Delivery>())
{
    delivery->callback = std::move (onBatch);
}

HostDiscoveryThread::~HostDiscoveryThread()
{
    stopThread (-1);
    // callback has no lock, so this object must be destroyed on the message thread; a batch still
    // queued then finds nothing to call.
    delivery->callback = nullptr;
}

void HostDiscoveryThread::run()
{
    auto found = hostDiscovery::findDesktopApplications (folders);
    juce::MessageManager::callAsync ([target = delivery, found = std::move (found)]() mutable {
        if (auto callback = std::move (target->callback))
            callback (std::move (found));
    });
}
} // namespace quillet::installer
