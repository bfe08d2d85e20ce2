/*
 * Converts bytes to and from text that starts with the byte count and a dot. Both directions work
 * through a small bit buffer that fills at the top and empties at the bottom, so the two loops
 * must keep the same bit order. The decoding table is built at compile time from the encoding
 * alphabet, which keeps the two in step.
 */
#include "platform/JuceBase64.h"

#include <array>

namespace
{
    constexpr char encodingTable[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    // JUCE decodes every character from '+' (43) to 'z' (122); the ones between
    // that are not in the alphabet count as 0, exactly as JUCE reads them.
    constexpr int firstDecodedChar = 43;
    constexpr int lastDecodedChar = 122;

    constexpr std::array<uint8_t, 256> makeDecodingTable()
    {
        std::array<uint8_t, 256> table {};
        for (int i = 0; i < 64; ++i)
            table[(uint8_t) encodingTable[i]] = (uint8_t) i;
        return table;
    }

    constexpr auto decodingTable = makeDecodingTable();

    bool isDecodedChar (uint8_t c) { return c >= firstDecodedChar && c <= lastDecodedChar; }
}

juce::String JuceBase64::encode (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    // Rounds up to whole 6-bit groups: 1 byte gives (8 + 5) / 6 = 2 characters, so the single byte
    // 0xFF becomes "1.+C".
    const size_t numChars = (numBytes * 8 + 5) / 6;

    std::string text = std::to_string (numBytes);
    text.reserve (text.size() + 1 + numChars);
    text.push_back ('.');

    // Bits are consumed from the lowest bit of byte 0 upwards, six at a time.
    uint32_t bitBuffer = 0;
    int bitsHeld = 0;
    size_t next = 0;
    for (size_t i = 0; i < numChars; ++i)
    {
        // One byte is enough to refill, since at least 0 bits are held and 8 more cover a group.
        // After the last byte the missing high bits stay 0.
        if (bitsHeld < 6 && next < numBytes)
        {
            bitBuffer |= (uint32_t) bytes[next++] << bitsHeld;
            bitsHeld += 8;
        }
        text.push_back (encodingTable[bitBuffer & 63]);
        bitBuffer >>= 6;
        bitsHeld -= 6;
    }
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

bool JuceBase64::decode (const juce::String& text, juce::MemoryBlock& out)
{
    out.reset();
    const char* chars = text.toRawUTF8();
    const char* dot = std::strchr (chars, '.');
    // At most 19 digits are let through, because any 19-digit number fits in 64 bits and the sum
    // below cannot overflow.
    if (dot == nullptr || dot == chars || dot - chars > 19)
        return false;

    uint64_t declared = 0;
    for (const char* c = chars; c < dot; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        declared = declared * 10 + (uint64_t) (*c - '0');
    }

    const auto* body = reinterpret_cast<const uint8_t*> (dot + 1);
    const size_t bodyLength = std::strlen (dot + 1);
    uint64_t decodedChars = 0;
    for (size_t i = 0; i < bodyLength; ++i)
        decodedChars += isDecodedChar (body[i]) ? 1 : 0;

    // Checked before memory is taken, so a huge count with a short body allocates nothing. Two
    // usable characters carry 12 bits, which allows a count of 1 at most.
    if (declared > decodedChars * 6 / 8)
        return false;
    if (declared == 0)
        return true;

    out.setSize ((size_t) declared, true);
    auto* dst = static_cast<uint8_t*> (out.getData());
    uint32_t bitBuffer = 0;
    int bitsHeld = 0;
    size_t written = 0;
    for (size_t i = 0; i < bodyLength && written < declared; ++i)
    {
        // Skipped characters add no bits, while an in-range character outside the alphabet, such
        // as '-', still adds six zero bits.
        if (! isDecodedChar (body[i]))
            continue;
        bitBuffer |= (uint32_t) decodingTable[body[i]] << bitsHeld;
        bitsHeld += 6;
        if (bitsHeld >= 8)
        {
            dst[written++] = (uint8_t) (bitBuffer & 0xff);
            bitBuffer >>= 8;
            bitsHeld -= 8;
        }
    }
    return true;
}
