/*
 * Checks addresses and folders, then hands them to the desktop's opener as a single argument. Both
 * launch functions go through startDetached, which leaves the child to a waiting thread, so true
 * means that the opener started, not that it showed anything.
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
    // waitpid blocks until the child ends, hence a thread of its own; pid is captured by value
    // because the caller returns first.
    std::thread ([pid] { int status = 0; ::waitpid (pid, &status, 0); }).detach();
}
} // namespace

bool isLaunchableAddress (const juce::String& text)
{
    if (text.isEmpty() || text.length() > maximumLength)
        return false;

    // Refuses space and the controls below it, DEL, and the second control range 0x80 to 0x9f.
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

juce::String percentEncoded (const juce::String& text)
{
    static const char* const hex = "0123456789ABCDEF";
    juce::String encoded;
    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // Unsigned, because a negative char would index outside the hex digits. "é" is the bytes
        // C3 A9 and becomes "%C3%A9".
        const auto byte = static_cast<unsigned char> (*p);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~')
            encoded << static_cast<char> (byte);
        else
            encoded << '%' << hex[byte >> 4] << hex[byte & 15];
    }
    return encoded;
}

bool startDetached (const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty())
        return false;
    // The pointers borrow from arguments, which outlives the spawn call.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);

    pid_t pid = 0;
    if (::posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    reapLater (pid);
    return true;
}

static bool startOpener (const std::string& argument)
{
    return startDetached ({ "xdg-open", argument });
}

bool launchAddress (const juce::String& text)
{
    return isLaunchableAddress (text) && startOpener (text.toStdString());
}

bool openFolder (const juce::File& folder)
{
    // An absolute path starts with "/", so the opener cannot take it for an option.
    return folder.isDirectory() && folder.getFullPathName().startsWithChar ('/')
           && startOpener (folder.getFullPathName().toStdString());
}
} // namespace quillet::platform
