#include "platform/UrlLauncher.h"

#include <spawn.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillet::platform
{
namespace
{
constexpr int maximumLength = 2048;

/** Reaps the opener so that it leaves no zombie behind. */
void reapLater (pid_t pid)
{
    std::thread ([pid] { int status = 0; ::waitpid (pid, &status, 0); }).detach();
}
} // namespace

bool isLaunchableAddress (const juce::String& text)
{
    if (text.isEmpty() || text.length() > maximumLength)
        return false;

    for (auto c : text)
        if (c <= 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0))
            return false;

    const auto lower = text.toLowerCase();
    if (lower.startsWith ("https://"))
        return text.length() > 8;
    if (lower.startsWith ("mailto:"))
        return text.length() > 7;
    return false;
}

bool launchAddress (const juce::String& text)
{
    if (! isLaunchableAddress (text))
        return false;

    const std::string program = "xdg-open";
    const std::string address = text.toStdString();
    char* const argv[] = { const_cast<char*> (program.c_str()), const_cast<char*> (address.c_str()), nullptr };

    pid_t pid = 0;
    if (::posix_spawnp (&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;

    reapLater (pid);
    return true;
}
} // namespace quillet::platform
