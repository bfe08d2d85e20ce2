/*
 * Appends an open event and its detail as one tab-separated line, only when the environment
 * variable holds an absolute path.
 */
#include "app/OpenEventLog.h"

#include <cstdlib>

namespace quillet::app
{
void logOpenEvent (const juce::String& event, const juce::String& detail)
{
    const char* path = std::getenv (openEventLogVariable);
    if (path == nullptr || path[0] != '/')
        return;
    juce::File (juce::String::fromUTF8 (path)).appendText (event + "\t" + detail + "\n", false, false, "\n");
}
} // namespace quillet::app
