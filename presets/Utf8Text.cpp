/*
 * Checks and repairs UTF-8. A first pass steps through the bytes one sequence at a time, and if it
 * reaches the end the input is converted as it stands; a repaired copy is built only once a
 * sequence is refused. Both passes share one length check, whose 0 means malformed.
 */
#include "presets/Utf8Text.h"

#include <cstring>
#include <string>

size_t Utf8Text::validSequenceLength (const uint8_t* s, size_t available)
{
    // Needs at least one byte, since the lead is read before available is checked.
    const uint8_t lead = s[0];
    if (lead < 0x80)
        return 1;

    size_t length = 0;
    uint32_t minimum = 0, code = 0;
    if ((lead & 0xe0) == 0xc0)      { length = 2; minimum = 0x80;    code = lead & 0x1f; }
    else if ((lead & 0xf0) == 0xe0) { length = 3; minimum = 0x800;   code = lead & 0x0f; }
    else if ((lead & 0xf8) == 0xf0) { length = 4; minimum = 0x10000; code = lead & 0x07; }
    else return 0;

    if (length > available)
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        if ((s[i] & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (s[i] & 0x3f);
    }
    // The minimum refuses overlong forms: c3 a9 gives (3 << 6) | 0x29 = 0xe9 and passes, while c0
    // 80 gives 0, below 0x80.
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

juce::String Utf8Text::fromBytes (const char* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    if (const void* zero = std::memchr (data, 0, size))
        size = (size_t) (static_cast<const char*> (zero) - data);

    const auto* bytes = reinterpret_cast<const uint8_t*> (data);
    size_t i = 0;
    while (i < size)
    {
        const size_t n = validSequenceLength (bytes + i, size - i);
        if (n == 0)
            break;
        i += n;
    }
    if (i == size)
        return juce::String::fromUTF8 (data, (int) size);

    // Malformed somewhere: copy what is well formed, replace the rest.
    std::string clean (data, i);
    clean.reserve (size + 16);
    while (i < size)
    {
        const size_t n = validSequenceLength (bytes + i, size - i);
        if (n == 0)
        {
            clean += "\xef\xbf\xbd";
            // Skipping a single byte keeps what follows: e2 82 41 becomes two replacement
            // characters, then "A".
            ++i;
        }
        else
        {
            clean.append (data + i, n);
            i += n;
        }
    }
    return juce::String::fromUTF8 (clean.data(), (int) clean.size());
}
