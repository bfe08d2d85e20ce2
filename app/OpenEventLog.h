#pragma once

#include <juce_core/juce_core.h>

namespace quillet::app
{
/** Name of the environment variable that, in tests, names a file to which the
    program appends one line per open request it receives and handles, so that
    a test can watch a running instance from outside. Unset in normal use. */
inline constexpr const char* openEventLogVariable = "QUILLET_TEST_OPEN_LOG";

/** Appends "<event>\t<detail>" to the file named by openEventLogVariable, when set. */
void logOpenEvent (const juce::String& event, const juce::String& detail);
} // namespace quillet::app
