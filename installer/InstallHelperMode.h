#pragma once

#include "installer/InstallReport.h"
#include "installer/InstallTargetMap.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillet::installer
{
/** The installer's helper mode: "--install-helper system|user --bundle DIR
    [--dest-root DIR | --user-home DIR]", or with "--uninstall" in place of
    "--bundle DIR" the removal of what that scope's installs recorded. It takes only the bundle and the
    target root, builds its own plan from its own tables, runs it and reports
    each item as a line (see InstallEvent). The system helper is what runs as
    root; the user helper is what runs as the user when the window itself has
    root's rights. */
struct HelperArguments
{
    TargetScope scope = TargetScope::system;
    std::filesystem::path bundle;
    std::filesystem::path destRoot;  // system only; "/" when empty
    std::filesystem::path userHome;  // user only; $XDG_DATA_HOME when empty
    bool uninstall = false;

    static constexpr const char* flag = "--install-helper";

    static bool isHelperCommand (const std::vector<std::string>& arguments);
    /** Nothing for anything malformed (unknown or repeated options, relative paths). */
    static std::optional<HelperArguments> parse (const std::vector<std::string>& arguments);
    /** The argument vector that parse reads back (without the program). */
    std::vector<std::string> toArguments() const;

    InstallRoots roots() const;
};

/** Installs one scope's items from the bundle, reporting each: the bundle is
    checked first (a missing application folder is one failed item). Answers
    the number of failed items. */
int runInstallPart (const HelperArguments& arguments, const InstallEventSink& sink);

/** Removes one scope's recorded install (see InstallManifest); answers the
    number of failed removals. */
int runUninstallPart (const HelperArguments& arguments, const InstallEventSink& sink);

/** Runs the helper; answers the exit status: 0 all done, 1 some items failed,
    2 bad arguments or no bundle. */
int runInstallHelper (const std::vector<std::string>& arguments, std::ostream& out);
} // namespace quillet::installer
