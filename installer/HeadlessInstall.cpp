/*
 * Installs or uninstalls without a window, and can tell a caller beforehand whether a display is
 * there to open one on. The work is split into a system part and a user part. Each is described by
 * a HelperArguments value and runs in this process, except that the user part goes to a child
 * process under the invoking user's account when there is one. Progress from both parts reaches
 * one output stream as event lines, and a failed part does not stop the next.
 */
#include "installer/HeadlessInstall.h"

#include "installer/InstallHelperMode.h"
#include "platform/SpawnedProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillet::installer
{
namespace
{
    /** Connects to a local X server's socket, abstract name first as Xlib does. */
    bool localServerAnswers (const std::string& number)
    {
        const std::string path = "/tmp/.X11-unix/X" + number;
        for (const bool abstract : { true, false })
        {
            const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return false;
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const size_t offset = abstract ? 1 : 0;
            // An abstract name begins with a zero byte, so the path is copied one byte further in
            // and the zeroed first byte stays.
            std::memcpy (address.sun_path + offset, path.data(), std::min (path.size(), sizeof address.sun_path - 1 - offset));
            // An abstract name is as long as the length says, so only the bytes in use are
            // counted: for display 0 that is 17 bytes of path, plus the leading zero byte and the
            // offset of sun_path.
            const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + offset + path.size());
            const bool connected = ::connect (fd, reinterpret_cast<sockaddr*> (&address), length) == 0;
            ::close (fd);
            if (connected)
                return true;
        }
        return false;
    }

    HelperArguments argumentsFor (TargetScope scope, const InstallOptions& options, bool uninstall)
    {
        HelperArguments arguments;
        arguments.scope = scope;
        arguments.uninstall = uninstall;
        if (! uninstall)
            arguments.bundle = options.bundle;
        if (scope == TargetScope::system)
            arguments.destRoot = options.destRoot;
        else
            arguments.userHome = options.userHome;
        return arguments;
    }

    int runPart (const HelperArguments& arguments, const InstallEventSink& write)
    {
        write ({ InstallEvent::Kind::ready, 0, {} });
        return arguments.uninstall ? runUninstallPart (arguments, write) : runInstallPart (arguments, write);
    }

    /** Root on someone's behalf: their files are written by the installer's
        helper mode run as them, its lines passed on. */
    int runUserPartAs (const platform::UserAccount& account, HelperArguments arguments, const InstallOptions& options,
                       std::ostream& out)
    {
        // An explicit home wins over the account's as the target, while HOME below is still the
        // account's own.
        if (arguments.userHome.empty())
            arguments.userHome = account.home;
        platform::SpawnedProcess::Request request;
        request.arguments = arguments.toArguments();
        request.arguments.insert (request.arguments.begin(), options.helperProgram.string());
        request.runAs = account;
        request.environment = std::vector<std::string> { "HOME=" + account.home, "USER=" + account.name,
                                                         "LOGNAME=" + account.name, "PATH=/usr/bin:/bin",
                                                         "LANG=C.UTF-8" };
        int error = 0;
        auto process = platform::SpawnedProcess::start (request, error);
        if (process == nullptr)
        {
            // An error of 0 would report a failure without a cause, so EIO stands in for it.
            out << formatInstallEvent ({ InstallEvent::Kind::itemFailed, error != 0 ? error : EIO,
                                         "the per-user helper could not run as " + account.name })
                << '\n';
            return 1;
        }
        std::string line;
        // The output is read to its end before wait(), as a child blocked on a full pipe would
        // never exit.
        while (process->readLine (line))
            out << line << '\n' << std::flush;
        return process->wait() == 0 ? 0 : 1;
    }
} // namespace

bool displayIsUsable()
{
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == '\0')
        return false;
    const std::string name (display);
    if (name.front() != ':' && name.rfind ("unix:", 0) != 0)
        return true; // a server over the network: only trying would tell
    const auto colon = name.find (':');
    // ":0.1" yields "0" and "unix:12" yields "12": without a dot the count is far too large and
    // substr() stops at the end.
    const auto number = name.substr (colon + 1, name.find ('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of ("0123456789") != std::string::npos)
        return false;
    return localServerAnswers (number);
}

int runHeadless (const InstallOptions& options, bool uninstall, std::ostream& out)
{
    const InstallEventSink write = [&out] (const InstallEvent& event) {
        out << formatInstallEvent (event) << '\n' << std::flush;
    };
    int failures = 0;

    if (platform::runningAsRoot() || ! options.destRoot.empty())
        failures += runPart (argumentsFor (TargetScope::system, options, uninstall), write);
    else
    {
        write ({ InstallEvent::Kind::itemFailed, EACCES,
                 "the system targets need root's rights: run it with sudo, or give --dest-root" });
        ++failures;
    }

    // The user part runs even when the system part failed, so one run reports the failures of
    // both.
    const auto user = argumentsFor (TargetScope::user, options, uninstall);
    const auto invokingUser = platform::invokingUserId();
    if (! invokingUser.has_value())
        failures += runPart (user, write);
    else if (const auto account = platform::findUserAccount (*invokingUser))
        failures += runUserPartAs (*account, user, options, out);
    else
    {
        write ({ InstallEvent::Kind::itemFailed, ESRCH, "no account for user " + std::to_string (*invokingUser) });
        ++failures;
    }
    // failures adds up the parts' results, so only zero or not zero is meaningful.
    return failures == 0 ? 0 : 1;
}
} // namespace quillet::installer
