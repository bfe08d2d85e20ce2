#pragma once

#include "installer/InstallThread.h"

#include <ostream>

namespace quillet::installer
{
/** Whether $DISPLAY names an X server that takes connections. */
bool displayIsUsable();

/** Installs (or with uninstall, removes the recorded install) without a window,
    writing the helper protocol's lines as progress: the system targets first,
    in this process (it needs root's rights, or --dest-root), then the user's,
    as the user. Answers the exit status: 0 all done, 1 something failed. */
int runHeadless (const InstallOptions& options, bool uninstall, std::ostream& out);
} // namespace quillet::installer
