/*
 * Turns a forward stream into texts and integers by way of one read-ahead block. Each read first
 * calls refill(), then takes bytes from the block and adds them to consumed, which therefore
 * counts bytes handed out and not bytes fetched. A text is collected in a buffer that is reused
 * from one text to the next. Call finish() last, before anyone else reads the source.
 */
#include "presets/ZeroTerminatedReader.h"

#include "platform/ReaderLimits.h"
#include "presets/Utf8Text.h"

#include <cstdlib>
#include <cstring>

namespace
{
    // A stream of known length shorter than a block gets a block just large
    // enough to reach its end: a small settings record then costs a small
    // buffer and a small text, not zero-filled blocks of the full size (a
    // text grows in steps of the block).
    size_t firstBlockSize (juce::InputStream& source)
    {
        // The extra byte keeps the block from being empty: 10 bytes left give a block of 11, none
        // left a block of 1. A negative count means an unknown length and gets the full block.
        const juce::int64 remaining = source.getNumBytesRemaining();
        if (remaining >= 0 && remaining < (juce::int64) ZeroTerminatedReader::blockSize)
            return (size_t) remaining + 1;
        return ZeroTerminatedReader::blockSize;
    }
}

ZeroTerminatedReader::ZeroTerminatedReader (juce::InputStream& s)
    : source (s), startPosition (s.getPosition()), block (firstBlockSize (s))
{
}

ZeroTerminatedReader::~ZeroTerminatedReader()
{
    std::free (text);
}

bool ZeroTerminatedReader::appendToText (const char* bytes, size_t numBytes)
{
    // The size counted here includes the terminating zero.
    if ((juce::int64) (textSize + numBytes) > quillet::readerlimits::maxTextBytes)
        return false;
    if (textSize + numBytes > textCapacity)
    {
        // Growing by at least half keeps the number of copies low. With full blocks the capacity
        // goes 231072, 462144, 693216, 1039824.
        const size_t wanted = std::max (textSize + numBytes, textCapacity + std::max (block.size(), textCapacity / 2));
        auto* grown = static_cast<char*> (std::realloc (text, wanted));
        // After a failed realloc the old buffer is still valid and owned by text, so the
        // destructor frees it.
        if (grown == nullptr)
            return false;
        text = grown;
        textCapacity = wanted;
    }
    std::memcpy (text + textSize, bytes, numBytes);
    textSize += numBytes;
    return true;
}

bool ZeroTerminatedReader::refill()
{
    if (blockStart < blockEnd)
        return true;
    // A read error and the end of the stream look the same to callers: an empty block and false.
    const int got = source.read (block.data(), (int) block.size());
    blockStart = 0;
    blockEnd = got > 0 ? (size_t) got : 0;
    return blockEnd > 0;
}

bool ZeroTerminatedReader::readBytes (void* destination, size_t numBytes)
{
    auto* dst = static_cast<char*> (destination);
    while (numBytes > 0)
    {
        if (! refill())
            return false;
        const size_t n = std::min (numBytes, blockEnd - blockStart);
        std::memcpy (dst, block.data() + blockStart, n);
        blockStart += n;
        consumed += (juce::int64) n;
        dst += n;
        numBytes -= n;
    }
    return true;
}

bool ZeroTerminatedReader::readInt32 (int32_t& value)
{
    uint8_t bytes[4];
    if (! readBytes (bytes, 4))
        return false;
    // Built from unsigned bytes, so the host's byte order does not matter: 56 45 52 33 (hex) gives
    // 0x33524556.
    value = (int32_t) ((uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24));
    return true;
}

bool ZeroTerminatedReader::readText (juce::String& result)
{
    textSize = 0;
    for (;;)
    {
        if (! refill())
            return false;
        const char* begin = block.data() + blockStart;
        const size_t available = blockEnd - blockStart;
        const auto* zero = static_cast<const char*> (std::memchr (begin, 0, available));
        // The zero is taken along with the text, so the next read starts after it.
        const size_t taken = zero != nullptr ? (size_t) (zero - begin) + 1 : available;

        if (! appendToText (begin, taken))
            return false;
        blockStart += taken;
        consumed += (juce::int64) taken;

        if (zero != nullptr)
        {
            result = Utf8Text::fromBytes (text, textSize - 1);
            return true;
        }
    }
}

void ZeroTerminatedReader::finish()
{
    // With the block used up the source already stands at the right place, so no seek is made.
    // Otherwise a start at 12 with 30 bytes handed out seeks to 42.
    if (blockStart < blockEnd)
        source.setPosition (startPosition + consumed);
}
