#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillet::installer
{
/** Where the two kinds of target live on this machine. */
struct InstallRoots
{
    /** Root of the system-wide targets: "/" for a real install, a test folder
        with --dest-root. */
    std::filesystem::path systemRoot = "/";
    /** The user's data folder ($XDG_DATA_HOME, or <home>/.local/share). */
    std::filesystem::path userDataHome;
    /** The user's settings folder ($XDG_CONFIG_HOME, or <home>/.config): GIMP's profile lives there. */
    std::filesystem::path userConfigHome;

    /** The user's data folder for a home folder given outright (--user-home,
        or a user's home from the password database): <home>/.local/share. */
    static std::filesystem::path dataHomeBelow (const std::filesystem::path& home);
    /** Likewise <home>/.config. */
    static std::filesystem::path configHomeBelow (const std::filesystem::path& home);
};

/** Which process may write a target: root's helper or the user's own process. */
enum class TargetScope { system, user };

/** The one translation of the installer's macOS install locations into this
    system's. Every path the installer writes, removes or tests goes through it:

    "/Applications/"                  -> <system root>/opt/
    "/Library/Application Support/"   -> <system root>/usr/local/share/
    "~/Library/Application Support/"  -> <user data>/
    "~/Library/Containers/<id>/"      -> <user data>/<id>/ */
class InstallTargetMap
{
public:
    explicit InstallTargetMap (InstallRoots roots);

    /** The local path for a macOS location (a trailing "/" makes no
        difference); nothing when no rule covers it. */
    std::optional<std::filesystem::path> map (const std::string& macPath) const;

    /** A location below the system root given in this system's own terms,
        e.g. "usr/local/bin". */
    std::filesystem::path systemPath (const std::string& relative) const;

    /** System for "/..." locations, user for "~/..." ones. */
    static TargetScope scopeOf (const std::string& macPath);

    const InstallRoots& roots() const { return installRoots; }

private:
    InstallRoots installRoots;
};
} // namespace quillet::installer
