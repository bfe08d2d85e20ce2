/*
 * Checks addresses and starts xdg-open for them or for a folder, both through startOpener(). A
 * detached thread reaps the opener, so callers learn whether it started but not how it ended.
 */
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

    // Used for comparing only; launchAddress() passes the text on in its own case.
    const auto lower = text.toLowerCase();
    // The scheme alone is 8 characters long, so at least one must follow; for mailto: below it is
    // 7.
    if (lower.startsWith ("https://"))
        return text.length() > 8;
    if (lower.startsWith ("mailto:"))
        return text.length() > 7;
    return false;
}

static bool startOpener (const std::string& argument)
{
    const std::string program = "xdg-open";
    char* const argv[] = { const_cast<char*> (program.c_str()), const_cast<char*> (argument.c_str()), nullptr };

    pid_t pid = 0;
    // posix_spawnp answers the error number itself, so anything but 0 is a failure.
    if (::posix_spawnp (&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;

    reapLater (pid);
    return true;
}

bool launchAddress (const juce::String& text)
{
    // The check comes first, so a refused text never reaches the opener.
    return isLaunchableAddress (text) && startOpener (text.toStdString());
}

bool openFolder (const juce::File& folder)
{
    // An absolute path starts with "/", so the opener cannot take it for an option.
    return folder.isDirectory() && folder.getFullPathName().startsWithChar ('/')
           && startOpener (folder.getFullPathName().toStdString());
}
} // namespace quillet::platform
