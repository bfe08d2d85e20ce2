/*
 * Reads the options in one pass, then checks the finished set for a forbidden pair. The first
 * problem ends parsing with nothing returned and error filled in; on success error is not touched.
 */
#include "installer/InstallerCommandLine.h"

namespace quillet::installer
{
std::optional<InstallerCommandLine> InstallerCommandLine::parse (const std::vector<std::string>& arguments,
                                                                  const std::filesystem::path& workingFolder,
                                                                  std::string& error)
{
    InstallerCommandLine parsed;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];
        if (bool* flag = option == "--uninstall" ? &parsed.uninstall : option == "--wizard" ? &parsed.wizard : nullptr)
        {
            if (*flag)
            {
                error = option + " given twice";
                return std::nullopt;
            }
            *flag = true;
            continue;
        }
        std::filesystem::path* slot = option == "--bundle"      ? &parsed.bundle
                                      : option == "--dest-root" ? &parsed.destRoot
                                      : option == "--user-home" ? &parsed.userHome
                                                                : nullptr;
        if (slot == nullptr)
        {
            error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        {
            error = option + " needs a folder";
            return std::nullopt;
        }
        // An empty path means "not given yet". Empty values were refused just above, so an
        // accepted folder leaves its slot non-empty and a repeat is noticed.
        if (! slot->empty())
        {
            error = option + " given twice";
            return std::nullopt;
        }
        // The ++i consumes the value, so the loop does not read it as an option. With /tmp as the
        // working folder, "../out" is stored as /out.
        const std::filesystem::path value (arguments[++i]);
        *slot = (value.is_absolute() ? value : workingFolder / value).lexically_normal();
    }
    if (parsed.uninstall && parsed.wizard)
    {
        error = "--uninstall runs without the wizard";
        return std::nullopt;
    }
    return parsed;
}

bool InstallerCommandLine::runsHeadless (bool displayUsable) const
{
    // Both cases win over --wizard, so the caller must itself refuse a wizard without a display.
    if (uninstall || ! displayUsable)
        return true;
    return ! wizard && (! destRoot.empty() || ! userHome.empty());
}
} // namespace quillet::installer
