#pragma once

#include "app/HostLaunch.h"

#include <optional>

namespace quillet::app
{
/** A host's replay of a recorded edit where no window can be opened (a host
    running without a display): the request, the recorded settings, the
    full-size render and the result, all without the window. Answers the
    exit status (0 when the result is written, 174 when the exchange files
    or the recorded edit cannot be used), or nothing when the request asks
    for an interactive session, which needs the window. */
std::optional<int> replayWithoutWindow (const hostlaunch::Launch& launch);
} // namespace quillet::app
