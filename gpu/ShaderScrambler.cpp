/*
 * Turns text into base-64 of its key-combined bytes and back. scramble combines and then encodes,
 * while unscramble decodes and then combines with the same key, which undoes the first
 * combination. Malformed input or an empty key gives no text when unscrambling.
 */
#include "gpu/ShaderScrambler.h"

namespace
{
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns -1 for characters outside the alphabet, '=' included, which is how decodeBase64 notices
// a misplaced '='.
int valueOfBase64Character (char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Its own inverse, since exclusive or with the same byte twice restores the original. The key must
// not be empty, because the index is taken modulo its length; both callers check that.
std::string combineWithKey (std::string_view bytes, std::string_view key)
{
    std::string result (bytes);

    for (size_t i = 0; i < result.size(); ++i)
        result[i] = (char) ((unsigned char) result[i] ^ (unsigned char) key[i % key.size()]);

    return result;
}
} // namespace

std::string_view ShaderScrambler::key()
{
    return "QuilletLineArt";
}

std::string ShaderScrambler::encodeBase64 (std::string_view bytes)
{
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve ((bytes.size() + 2) / 3 * 4);

    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const size_t available = bytes.size() - i;
        // Three bytes form 24 bits, read out as four 6-bit indices. The single byte 65 gives
        // indices 16 and 16, then two padding signs: "QQ==". The unsigned cast stops bytes above
        // 127 from spreading their sign bits.
        uint32_t group = (uint32_t) (unsigned char) bytes[i] << 16;

        if (available > 1) group |= (uint32_t) (unsigned char) bytes[i + 1] << 8;
        if (available > 2) group |= (uint32_t) (unsigned char) bytes[i + 2];

        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += available > 1 ? alphabet[(group >> 6) & 63] : '=';
        out += available > 2 ? alphabet[group & 63] : '=';
    }

    return out;
}

std::optional<std::string> ShaderScrambler::decodeBase64 (std::string_view text)
{
    // Empty text passes this test and decodes to an empty string, which differs from the failure
    // result.
    if (text.size() % 4 != 0)
        return std::nullopt;

    size_t padding = 0;

    if (! text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

    std::string out;
    out.reserve (text.size() / 4 * 3);

    for (size_t i = 0; i < text.size(); i += 4)
    {
        const bool lastGroup = i + 4 == text.size();
        const size_t padded = lastGroup ? padding : 0;
        uint32_t group = 0;

        for (size_t j = 0; j < 4; ++j)
        {
            // Padding counts as zero bits, and only in the last group. "QQ==" gives 16, 16, 0, 0,
            // so the top byte is 65 and the other two are not written.
            const int value = j >= 4 - padded ? 0 : valueOfBase64Character (text[i + j]);

            if (value < 0)
                return std::nullopt;

            group = (group << 6) | (uint32_t) value;
        }

        out += (char) ((group >> 16) & 0xff);

        if (padded < 2) out += (char) ((group >> 8) & 0xff);
        if (padded < 1) out += (char) (group & 0xff);
    }

    return out;
}

std::string ShaderScrambler::scramble (std::string_view text, std::string_view key)
{
    if (key.empty())
        return {};

    return encodeBase64 (combineWithKey (text, key));
}

std::optional<std::string> ShaderScrambler::unscramble (std::string_view base64, std::string_view key)
{
    if (key.empty())
        return std::nullopt;

    auto bytes = decodeBase64 (base64);

    if (! bytes)
        return std::nullopt;

    return combineWithKey (*bytes, key);
}
