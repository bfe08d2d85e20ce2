/*
 * Parses each input as an update feed and formats the version when parsing succeeds.
 */
#include "app/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock feed (data, size);
    if (const auto parsed = UpdateCheck::parseFeed (feed))
        UpdateCheck::versionText (parsed->version);
    return 0;
}
