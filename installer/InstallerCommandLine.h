#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet::installer
{
/** The wizard's own options: "--bundle DIR" (the folder "Quillet"; default
    beside the program), "--dest-root DIR" and "--user-home DIR" (every target
    below these folders instead of the system's and the user's). */
struct InstallerCommandLine
{
    std::filesystem::path bundle;
    std::filesystem::path destRoot;
    std::filesystem::path userHome;

    /** Relative paths are taken from workingFolder. Nothing for unknown,
        repeated or incomplete options; error says which. */
    static std::optional<InstallerCommandLine> parse (const std::vector<std::string>& arguments,
                                                      const std::filesystem::path& workingFolder,
                                                      std::string& error);

    static constexpr const char* usage =
        "usage: quillet-installer [--bundle DIR] [--dest-root DIR] [--user-home DIR]";
};
} // namespace quillet::installer
