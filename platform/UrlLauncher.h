#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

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

/** Every byte of the text's UTF-8 outside the unreserved set (letters,
    digits, "-._~") as %XX: safe as one query value or mail field. */
juce::String percentEncoded (const juce::String& text);

/** Starts a program from an argument vector (arguments[0] found on PATH),
    never through a shell, and does not wait for it. */
bool startDetached (const std::vector<std::string>& arguments);

/** Shows an existing folder in the desktop's file browser: `xdg-open PATH`
    with the absolute path as its one argument. False when it is not an
    existing folder or the opener cannot be started. */
bool openFolder (const juce::File& folder);
} // namespace quillet::platform
