/*
 * Reads option and folder pairs from left to right into absolute paths, stopping at the first
 * error. An empty path in the result means that the option was not given.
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
        std::filesystem::path* slot = option == "--bundle"      ? &parsed.bundle
                                      : option == "--dest-root" ? &parsed.destRoot
                                      : option == "--user-home" ? &parsed.userHome
                                                                : nullptr;
        if (slot == nullptr)
        {
            error = "unknown option " + option;
            return std::nullopt;
        }
        // An empty value is refused because it could not be told apart from a missing option.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        {
            error = option + " needs a folder";
            return std::nullopt;
        }
        if (! slot->empty())
        {
            error = option + " given twice";
            return std::nullopt;
        }
        // The increment consumes the value, so the loop continues at the next option. From
        // /home/u, "../t" becomes /home/t; this works on the text alone and does not resolve
        // symbolic links.
        const std::filesystem::path value (arguments[++i]);
        *slot = (value.is_absolute() ? value : workingFolder / value).lexically_normal();
    }
    return parsed;
}
} // namespace quillet::installer
