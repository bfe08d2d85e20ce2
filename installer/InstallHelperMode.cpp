#include "installer/InstallHelperMode.h"

#include "installer/InstallBundle.h"
#include "installer/InstallPlan.h"
#include "installer/InstallReport.h"
#include "platform/AppFolders.h"

namespace quillet::installer
{
namespace
{
    constexpr const char* bundleOption = "--bundle";
    constexpr const char* destRootOption = "--dest-root";
    constexpr const char* userHomeOption = "--user-home";
} // namespace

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
        if (slot == nullptr || ! slot->empty())
            return std::nullopt;
        *slot = value;
    }
    if (parsed.bundle.empty())
        return std::nullopt;
    return parsed;
}

std::vector<std::string> HelperArguments::toArguments() const
{
    std::vector<std::string> arguments { flag, scope == TargetScope::system ? "system" : "user", bundleOption,
                                         bundle.string() };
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
        roots.userDataHome = userHome.empty() ? std::filesystem::path (platform::userDataRoot().getFullPathName().toStdString())
                                              : InstallRoots::dataHomeBelow (userHome);
    // The other scope's root stays empty, so none of its targets can be reached.
    if (scope == TargetScope::user)
        roots.systemRoot.clear();
    return roots;
}

int runInstallHelper (const std::vector<std::string>& arguments, std::ostream& out)
{
    const auto parsed = HelperArguments::parse (arguments);
    auto write = [&out] (const InstallEvent& event) { out << formatInstallEvent (event) << '\n' << std::flush; };
    if (! parsed)
    {
        write ({ InstallEvent::Kind::itemFailed, 22, "bad helper arguments" });
        return 2;
    }
    const InstallBundle bundle (parsed->bundle);
    write ({ InstallEvent::Kind::ready, 0, {} });
    if (! bundle.isUsable())
    {
        write ({ InstallEvent::Kind::itemFailed, 2, "no bundle at " + parsed->bundle.string() });
        return 2;
    }
    const InstallTargetMap map (parsed->roots());
    const auto failures = runInstallItems (buildInstallPlan (parsed->scope, bundle, map), write);
    return failures == 0 ? 0 : 1;
}
} // namespace quillet::installer
