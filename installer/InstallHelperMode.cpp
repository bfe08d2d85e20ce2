/*
 * Turns a helper command line into one scope's install or uninstall and streams the outcome as
 * lines of text. Parsing yields a HelperArguments value, whose roots() chooses the folders that
 * scope may write to; the install or uninstall run works from those roots and passes its events to
 * a sink. The helper entry point supplies a sink that formats and flushes each event, and
 * condenses the result into an exit status.
 */
#include "installer/InstallHelperMode.h"

#include "installer/InstallBundle.h"
#include "installer/InstallManifest.h"
#include "installer/InstallPlan.h"
#include "installer/InstallReport.h"
#include "platform/AppFolders.h"

#include <cerrno>

namespace quillet::installer
{
namespace
{
    constexpr const char* bundleOption = "--bundle";
    constexpr const char* destRootOption = "--dest-root";
    constexpr const char* userHomeOption = "--user-home";
    constexpr const char* uninstallOption = "--uninstall";
} // namespace

// Looks at the first argument only, so a command with a malformed rest still counts as a helper
// command and is left for parse to refuse.
bool HelperArguments::isHelperCommand (const std::vector<std::string>& arguments)
{
    return ! arguments.empty() && arguments.front() == flag;
}

std::optional<HelperArguments> HelperArguments::parse (const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2 || arguments[0] != flag)
        return std::nullopt;
    HelperArguments parsed;
    if (arguments[1] == "system")
        parsed.scope = TargetScope::system;
    else if (arguments[1] == "user")
        parsed.scope = TargetScope::user;
    else
        return std::nullopt;

    for (size_t i = 2; i < arguments.size(); i += 2)
    {
        if (arguments[i] == uninstallOption && ! parsed.uninstall)
        {
            parsed.uninstall = true;
            // The loop advances by two, but this option has no value. Stepping back first makes
            // the net advance one: at i = 2 it becomes 1, then 3. As i starts at 2, the decrement
            // cannot wrap.
            --i;
            continue;
        }
        if (i + 1 >= arguments.size())
            return std::nullopt;
        const std::filesystem::path value (arguments[i + 1]);
        if (! value.is_absolute())
            return std::nullopt;
        std::filesystem::path* slot = nullptr;
        if (arguments[i] == bundleOption)
            slot = &parsed.bundle;
        else if (arguments[i] == destRootOption && parsed.scope == TargetScope::system)
            slot = &parsed.destRoot;
        else if (arguments[i] == userHomeOption && parsed.scope == TargetScope::user)
            slot = &parsed.userHome;
        // A null slot means an unknown option or one that belongs to the other scope; a filled
        // slot means the option was repeated. An empty value cannot slip through as "not yet set",
        // because the absolute-path test has already refused it.
        if (slot == nullptr || ! slot->empty())
            return std::nullopt;
        *slot = value;
    }
    // Exactly one of bundle and uninstall must be given. With neither, both sides are true; with
    // both, both sides are false; either way the command is refused.
    if (parsed.bundle.empty() == ! parsed.uninstall)
        return std::nullopt;
    return parsed;
}

std::vector<std::string> HelperArguments::toArguments() const
{
    std::vector<std::string> arguments { flag, scope == TargetScope::system ? "system" : "user" };
    if (uninstall)
        arguments.push_back (uninstallOption);
    else
        arguments.insert (arguments.end(), { bundleOption, bundle.string() });
    // Empty roots are left out rather than written as empty values, which parse would refuse. The
    // paths must be absolute for the result to be read back.
    if (scope == TargetScope::system && ! destRoot.empty())
        arguments.insert (arguments.end(), { destRootOption, destRoot.string() });
    if (scope == TargetScope::user && ! userHome.empty())
        arguments.insert (arguments.end(), { userHomeOption, userHome.string() });
    return arguments;
}

InstallRoots HelperArguments::roots() const
{
    InstallRoots roots;
    if (scope == TargetScope::system)
        roots.systemRoot = destRoot.empty() ? std::filesystem::path ("/") : destRoot;
    else
    {
        roots.userDataHome = userHome.empty() ? std::filesystem::path (platform::userDataRoot().getFullPathName().toStdString())
                                              : InstallRoots::dataHomeBelow (userHome);
        roots.userConfigHome = userHome.empty() ? std::filesystem::path (platform::userConfigRoot().getFullPathName().toStdString())
                                                : InstallRoots::configHomeBelow (userHome);
    }
    // The other scope's root stays empty, so none of its targets can be reached.
    if (scope == TargetScope::user)
        roots.systemRoot.clear();
    return roots;
}

int runInstallPart (const HelperArguments& arguments, const InstallEventSink& sink)
{
    const InstallBundle bundle (arguments.bundle);
    if (! bundle.isUsable())
    {
        sink ({ InstallEvent::Kind::itemFailed, ENOENT, "no bundle at " + arguments.bundle.string() });
        sink ({ InstallEvent::Kind::finished, 1, {} });
        return 1;
    }
    const InstallTargetMap map (arguments.roots());
    return runRecordedInstall (arguments.scope, buildInstallPlan (arguments.scope, bundle, map), map.roots(), sink);
}

int runUninstallPart (const HelperArguments& arguments, const InstallEventSink& sink)
{
    // The three-argument overload does the removal; the argument count selects it, so this does
    // not call itself.
    return installer::runUninstallPart (arguments.scope, arguments.roots(), sink);
}

int runInstallHelper (const std::vector<std::string>& arguments, std::ostream& out)
{
    const auto parsed = HelperArguments::parse (arguments);
    // Flushing after each line lets a reader on the other end follow the progress while the helper
    // is still running.
    auto write = [&out] (const InstallEvent& event) { out << formatInstallEvent (event) << '\n' << std::flush; };
    if (! parsed)
    {
        write ({ InstallEvent::Kind::itemFailed, EINVAL, "bad helper arguments" });
        return 2;
    }
    write ({ InstallEvent::Kind::ready, 0, {} });
    // The failure count is reduced to 0 or 1 because an exit status keeps only eight bits: 256
    // failures would otherwise read as 0.
    if (parsed->uninstall)
        return runUninstallPart (*parsed, write) == 0 ? 0 : 1;
    // runInstallPart answers 1 both for a missing bundle and for a single failed item, so the
    // bundle is tested here to give status 2. The call below is then made only for the events it
    // reports.
    if (! InstallBundle (parsed->bundle).isUsable())
    {
        runInstallPart (*parsed, write);
        return 2;
    }
    return runInstallPart (*parsed, write) == 0 ? 0 : 1;
}
} // namespace quillet::installer
