#include "app/ThreadedActivityWindow.h"

#include "ui/SxBoundsText.h"
#include "ui/SxModalHost.h"

ThreadedActivityWindow::ThreadedActivityWindow (const juce::String& message, int stopTimeout, juce::Component& parentToUse,
                                                SxModalHost& hostToUse)
    : juce::Thread ("Activity Window"), container (std::make_unique<SxActivityContainer> (message)),
      parent (parentToUse), host (hostToUse), stopTimeoutMs (stopTimeout), status (message)
{
    parent.addAndMakeVisible (*container);
    container->setCentreRelative (0.5f, 0.5f);
    host.showModalPanel (container.get(), true);
}

ThreadedActivityWindow::~ThreadedActivityWindow()
{
    stopTimer();
    // Whatever the time-out, the work is allowed to finish: a killed render
    // would leave its locks and the GL context held.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
    if (container != nullptr)
    {
        host.dismissModalPanel (container.get());
        parent.removeChildComponent (container.get());
    }
}

bool ThreadedActivityWindow::runWindow (juce::Thread::Priority priority)
{
    startThread (priority);
    startTimer (statusIntervalMs);
    container->getIndicator().start();

    int result = 0;
    // The panel is modal already (through the host); its loop ends when the
    // status timer sees the thread gone.
    if (isThreadRunning())
        result = container->runModalLoop();

    // The loop ends when the thread has; wait for its very last step.
    waitForThreadToExit (-1);
    stopTimer();
    container->getIndicator().stop();
    container->setVisible (false);
    host.dismissModalPanel (container.get());
    parent.removeChildComponent (container.get());
    container.reset();
    return result != 0;
}

void ThreadedActivityWindow::setStatusMessage (const juce::String& text)
{
    const std::lock_guard<std::mutex> lock (statusLock);
    status = text;
}

juce::String ThreadedActivityWindow::getStatusMessage() const
{
    const std::lock_guard<std::mutex> lock (statusLock);
    return status;
}

void ThreadedActivityWindow::timerCallback()
{
    if (container == nullptr)
        return;
    container->setTitle (getStatusMessage());
    if (! isThreadRunning() && container->isCurrentlyModal (false))
        container->exitModalState (1);
}
