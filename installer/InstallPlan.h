#pragma once

#include "installer/InstallBundle.h"
#include "installer/InstallTargetMap.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quillet::installer
{
/** One file command of an installation; the unit of progress and of failure. */
struct InstallItem
{
    enum class Action { copy, remove, createFolder, link };

    Action action = Action::copy;
    std::filesystem::path source;  // copy: what is copied; link: what the link points to
    std::filesystem::path target;
    TargetScope scope = TargetScope::system;

    /** A line for the log and the failure list, e.g. "copy /opt/quillet-art". */
    std::string describe() const;
    /** Runs the command: 0, or an errno value. */
    int perform() const;
};

/** The installation as a list of file commands, for one scope:

    system: the application folders (into /opt, with the program, desktop entry
    and icon linked into /usr/local), the shared Creative Cloud plug-in folder
    "Nuvora_Plugins", the removal of earlier plug-in copies, and the plug-in
    folders of the Photoshop versions that have no shared folder;

    user: the Lightroom presets, the Affinity Photo plug-in folders and, when
    GIMP 2.10 is installed, its plug-in folder in the user's GIMP profile.

    Host folders are looked at when the plan is built: missing ones are left
    out. A removal that a later copy of the same target replaces is left out
    too, so that the copy's swap keeps the old target until the new one is
    complete. */
std::vector<InstallItem> buildInstallPlan (TargetScope scope, const InstallBundle& bundle, const InstallTargetMap& map);
} // namespace quillet::installer
