#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Reads zero-terminated UTF-8 texts from a stream in large blocks, so that
    a value of many megabytes costs a few block reads and a few buffer
    growths instead of one call per byte. It reads ahead of what it hands
    out; finish() puts a seekable stream back just after the last text. */
class ZeroTerminatedReader
{
public:
    /** Block size of the reads, and the step in which a long text grows; a
        stream known to be shorter gets a block of its own length. */
    static constexpr size_t blockSize = 231072;

    explicit ZeroTerminatedReader (juce::InputStream& source);
    ~ZeroTerminatedReader();

    ZeroTerminatedReader (const ZeroTerminatedReader&) = delete;
    ZeroTerminatedReader& operator= (const ZeroTerminatedReader&) = delete;

    /** The next text, true only when its terminating zero was found; a text
        cut off by the end of the stream gives false. */
    bool readText (juce::String& result);
    /** Reads 4 bytes as a little-endian 32-bit integer. */
    bool readInt32 (int32_t& value);

    /** Moves the source back to just after the bytes handed out. */
    void finish();

private:
    bool refill();
    bool readBytes (void* destination, size_t numBytes);
    bool appendToText (const char* bytes, size_t numBytes);

    juce::InputStream& source;
    const juce::int64 startPosition;
    juce::int64 consumed = 0;
    std::vector<char> block;
    size_t blockStart = 0;
    size_t blockEnd = 0;
    // Grown with realloc, which can extend a large block in place instead of
    // copying it at every step.
    char* text = nullptr;
    size_t textSize = 0;
    size_t textCapacity = 0;
};
