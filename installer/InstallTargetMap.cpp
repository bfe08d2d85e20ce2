#include "installer/InstallTargetMap.h"

#include <array>

namespace quillet::installer
{
namespace
{
    struct Rule
    {
        const char* macPrefix;
        TargetScope scope;
        // Relative on purpose: it is joined to the chosen root, and an empty text adds nothing.
        const char* localBelowRoot;
    };

    constexpr std::array<Rule, 4> rules { {
        { "/Applications/", TargetScope::system, "opt" },
        { "/Library/Application Support/", TargetScope::system, "usr/local/share" },
        { "~/Library/Application Support/", TargetScope::user, "" },
        { "~/Library/Containers/", TargetScope::user, "" },
    } };

    bool startsWith (const std::string& text, const std::string& prefix)
    {
        // A text shorter than the prefix compares unequal and does not throw.
        return text.compare (0, prefix.size(), prefix) == 0;
    }

    /** Joins relative below base, refusing anything that would climb out of it. */
    std::optional<std::filesystem::path> below (const std::filesystem::path& base, const std::string& relative)
    {
        std::filesystem::path result = base;
        const std::filesystem::path tail (relative);
        for (const auto& part : tail)
        {
            const auto text = part.string();
            // A closing slash yields an empty part. A leading "/" must be skipped too, because
            // appending it would replace the base.
            if (text.empty() || text == "." || text == "/")
                continue;
            // Refused even where the path would stay inside, as in "a/../b".
            if (text == "..")
                return std::nullopt;
            result /= part;
        }
        return result;
    }
} // namespace

std::filesystem::path InstallRoots::dataHomeBelow (const std::filesystem::path& home)
{
    return home / ".local" / "share";
}

std::filesystem::path InstallRoots::configHomeBelow (const std::filesystem::path& home)
{
    return home / ".config";
}

InstallTargetMap::InstallTargetMap (InstallRoots roots) : installRoots (std::move (roots)) {}

std::optional<std::filesystem::path> InstallTargetMap::map (const std::string& macPath) const
{
    // The bare folder without its slash ("/Applications") is the same location.
    const auto withSlash = macPath.empty() || macPath.back() == '/' ? macPath : macPath + "/";
    for (const auto& rule : rules)
    {
        if (! startsWith (withSlash, rule.macPrefix))
            continue;
        // For "/Applications/X/Plug-ins/" this leaves "X/Plug-ins/", giving /opt/X/Plug-ins with
        // the default root.
        const auto rest = withSlash.substr (std::string (rule.macPrefix).size());
        const auto& base = rule.scope == TargetScope::system ? installRoots.systemRoot : installRoots.userDataHome;
        // Without this, an unset user data folder would give a path relative to the working
        // folder.
        if (base.empty())
            return std::nullopt;
        const auto root = below (base, rule.localBelowRoot);
        return root.has_value() ? below (*root, rest) : std::nullopt;
    }
    return std::nullopt;
}

std::filesystem::path InstallTargetMap::systemPath (const std::string& relative) const
{
    // A relative path containing ".." falls back to the system root itself.
    return below (installRoots.systemRoot, relative).value_or (installRoots.systemRoot);
}

TargetScope InstallTargetMap::scopeOf (const std::string& macPath)
{
    return startsWith (macPath, "~/") ? TargetScope::user : TargetScope::system;
}
} // namespace quillet::installer
