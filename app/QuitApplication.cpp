/*
 * Asks the framework to quit, then keeps waking its message loop through a pipe that a detached
 * thread writes to.
 */
#include "app/QuitApplication.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace quillet::app
{
void quitApplication()
{
    juce::JUCEApplicationBase::quit();

    static int wakePipe[2] = { -1, -1 };
    // A repeated call finds the pipe already open and starts no second thread.
    if (wakePipe[0] >= 0 || ::pipe2 (wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    juce::LinuxEventLoop::registerFdCallback (wakePipe[0], [] (int fd) {
        char drained[64];
        // The pipe does not block, so this ends once it is empty.
        while (::read (fd, drained, sizeof (drained)) > 0) {}
    });
    // The process ends while this still runs; each byte is one wake-up.
    std::thread ([writeEnd = wakePipe[1]] {
        // 100 bytes at 50 ms apart cover about five seconds.
        for (int i = 0; i < 100; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write (writeEnd, &byte, 1);
        }
    }).detach();
}
} // namespace quillet::app
