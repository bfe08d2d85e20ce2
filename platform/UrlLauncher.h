#pragma once

#include <juce_core/juce_core.h>

namespace quillet::platform
{
/** Whether the text may be handed to the desktop's opener: an https: or
    mailto: address (scheme in any case), at most 2048 characters, with no
    spaces, no control characters and nothing the opener could take for an
    option. Addresses come from our own product file and from the maker's
    news feed, so nothing else is ever started. */
bool isLaunchableAddress (const juce::String& text);

/** Starts `xdg-open ADDRESS` (found on PATH) with an argument vector, never
    through a shell, and does not wait for it. False when the address is
    refused or the opener cannot be started. */
bool launchAddress (const juce::String& text);

/** Shows an existing folder in the desktop's file browser: `xdg-open PATH`
    with the absolute path as its one argument. False when it is not an
    existing folder or the opener cannot be started. */
bool openFolder (const juce::File& folder);
} // namespace quillet::platform
