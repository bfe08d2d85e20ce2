#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet::installer
{
/** The wizard's own options: "--bundle DIR" (the folder "Quillet"; default
    beside the program), "--dest-root DIR" and "--user-home DIR" (every target
    below these folders instead of the system's and the user's; the install
    then runs without a window), "--uninstall" (remove what the installs
    recorded, without a window) and "--wizard" (the window even with
    --dest-root or --user-home). */
struct InstallerCommandLine
{
    std::filesystem::path bundle;
    std::filesystem::path destRoot;
    std::filesystem::path userHome;
    bool uninstall = false;
    bool wizard = false;

    /** Whether to run without a window, given whether a display can be used. */
    bool runsHeadless (bool displayUsable) const;

    /** Relative paths are taken from workingFolder. Nothing for unknown,
        repeated or incomplete options; error says which. */
    static std::optional<InstallerCommandLine> parse (const std::vector<std::string>& arguments,
                                                      const std::filesystem::path& workingFolder,
                                                      std::string& error);

    static constexpr const char* usage =
        "usage: quillet-installer [--bundle DIR] [--dest-root DIR] [--user-home DIR] [--uninstall] [--wizard]";
};
} // namespace quillet::installer
