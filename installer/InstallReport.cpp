#include "installer/InstallReport.h"

#include <cstring>
#include <system_error>

namespace quillet::installer
{
namespace
{
    constexpr const char* readyLine = "Ready";
    constexpr const char* itemsPrefix = "Items: ";
    constexpr const char* installedPrefix = "Installed: ";
    constexpr const char* errorPrefix = "Error: ";
    constexpr const char* finishedPrefix = "Finished: ";

    // A text shorter than the prefix compares as unequal, so no length check is needed.
    bool startsWith (const std::string& text, const char* prefix)
    {
        return text.compare (0, std::strlen (prefix), prefix) == 0;
    }

    /** A small non-negative decimal number at the start of text, and where it ends. */
    std::optional<int> leadingNumber (const std::string& text, size_t& end)
    {
        end = 0;
        long long value = 0;
        // Stops after nine digits, so the value is at most 999999999 and fits an int. A tenth
        // digit is then found where a blank or the end must be, and the number is refused.
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end < 9)
            value = value * 10 + (text[end++] - '0');
        if (end == 0 || (end < text.size() && text[end] != ' '))
            return std::nullopt;
        return (int) value;
    }

    // Keeps an event on one line: a file name may contain a line break, which would otherwise
    // split the event in two for the reader.
    std::string withoutLineBreaks (std::string text)
    {
        for (auto& c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        return text;
    }
} // namespace

std::string formatInstallEvent (const InstallEvent& event)
{
    switch (event.kind)
    {
        case InstallEvent::Kind::ready: return readyLine;
        case InstallEvent::Kind::itemCount: return itemsPrefix + std::to_string (event.number);
        case InstallEvent::Kind::itemDone: return installedPrefix + withoutLineBreaks (event.text);
        case InstallEvent::Kind::itemFailed:
            return errorPrefix + std::to_string (event.number) + " " + withoutLineBreaks (event.text);
        case InstallEvent::Kind::finished: return finishedPrefix + std::to_string (event.number);
    }
    return {};
}

std::optional<InstallEvent> parseInstallEvent (const std::string& line)
{
    size_t end = 0;
    if (line == readyLine)
        return InstallEvent { InstallEvent::Kind::ready, 0, {} };
    if (startsWith (line, installedPrefix))
        return InstallEvent { InstallEvent::Kind::itemDone, 0, line.substr (std::strlen (installedPrefix)) };
    for (const auto& [prefix, kind] : { std::pair { itemsPrefix, InstallEvent::Kind::itemCount },
                                        std::pair { errorPrefix, InstallEvent::Kind::itemFailed },
                                        std::pair { finishedPrefix, InstallEvent::Kind::finished } })
    {
        if (! startsWith (line, prefix))
            continue;
        const auto rest = line.substr (std::strlen (prefix));
        const auto number = leadingNumber (rest, end);
        if (! number)
            return std::nullopt;
        // For "Error: 13 copy /opt/x" the rest is "13 copy /opt/x", end is 2 and the text starts
        // at 3, behind the blank. Only a failed item may carry text after its number.
        const auto text = end < rest.size() ? rest.substr (end + 1) : std::string();
        if (kind != InstallEvent::Kind::itemFailed && ! text.empty())
            return std::nullopt;
        return InstallEvent { kind, *number, text };
    }
    return std::nullopt;
}

int runInstallItems (const std::vector<InstallItem>& items, const InstallEventSink& sink, const InstallItemWatcher& watcher)
{
    sink ({ InstallEvent::Kind::itemCount, (int) items.size(), {} });
    int failures = 0;
    for (const auto& item : items)
    {
        const auto succeeded = watcher ? watcher (item) : std::function<void()>();
        if (const int error = item.perform())
        {
            ++failures;
            sink ({ InstallEvent::Kind::itemFailed, error, item.describe() + " (" + std::generic_category().message (error) + ")" });
        }
        else
        {
            if (succeeded)
                succeeded();
            sink ({ InstallEvent::Kind::itemDone, 0, item.describe() });
        }
    }
    sink ({ InstallEvent::Kind::finished, failures, {} });
    return failures;
}
} // namespace quillet::installer
