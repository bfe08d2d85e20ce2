#pragma once

#include "installer/InstallPlan.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet::installer
{
/** What an installation run tells its watcher. A helper process writes each
    as one line on its standard output:

    "Ready"             the helper runs (with the rights it was started for)
    "Items: N"          N items follow
    "Installed: TEXT"   one item done
    "Error: N TEXT"     one item failed with errno N
    "Finished: N"       all items tried, N of them failed */
struct InstallEvent
{
    enum class Kind { ready, itemCount, itemDone, itemFailed, finished };

    Kind kind = Kind::ready;
    int number = 0;
    std::string text;

    bool operator== (const InstallEvent& other) const
    {
        return kind == other.kind && number == other.number && text == other.text;
    }
};

using InstallEventSink = std::function<void (const InstallEvent&)>;

std::string formatInstallEvent (const InstallEvent& event);
/** The event of a line; nothing for a line of any other shape. */
std::optional<InstallEvent> parseInstallEvent (const std::string& line);

/** Called before an item runs; what it answers is called when the item succeeded. */
using InstallItemWatcher = std::function<std::function<void()> (const InstallItem&)>;

/** Runs every item in order, also after failures, reporting each: the count
    first, then one line per item, then "Finished". Answers the failure count. */
int runInstallItems (const std::vector<InstallItem>& items, const InstallEventSink& sink,
                     const InstallItemWatcher& watcher = {});
} // namespace quillet::installer
