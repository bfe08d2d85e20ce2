#pragma once

#include <juce_core/juce_core.h>

/** Turns outside bytes into a JUCE String safely. JUCE trusts its strings to
    be well-formed UTF-8 (copying a malformed one reads past its end), so
    every text read from a file goes through here first. */
class Utf8Text
{
public:
    /** The bytes up to the first zero byte (or size), with every malformed,
        overlong, surrogate or out-of-range sequence replaced by U+FFFD. */
    static juce::String fromBytes (const char* data, size_t size);

    /** Length of the well-formed sequence starting at data[0], or 0. */
    static size_t validSequenceLength (const uint8_t* data, size_t available);
};
