#pragma once

#include <juce_core/juce_core.h>

/** The base-64 dialect of JUCE's MemoryBlock::toBase64Encoding: the decimal
    byte count, a '.', then 6-bit groups taken from the lowest bits upwards,
    written with the alphabet ".ABC...xyz0123456789+". It is not RFC 4648.

    Encoding gives the same text as JUCE. Decoding reads what JUCE writes but
    trusts nothing: the count must be plain decimal digits and must fit into
    the characters that follow. */
class JuceBase64
{
public:
    static juce::String encode (const void* data, size_t numBytes);
    static juce::String encode (const juce::MemoryBlock& block) { return encode (block.getData(), block.getSize()); }

    /** Replaces out with the decoded bytes. False (out emptied) for a text
        without a '.', a count that is not decimal digits, or a count larger
        than the characters can carry. Like JUCE, characters outside the
        alphabet's range are skipped and surplus characters are ignored. */
    static bool decode (const juce::String& text, juce::MemoryBlock& out);
};
