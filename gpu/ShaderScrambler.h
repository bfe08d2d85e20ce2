#pragma once

#include <optional>
#include <string>
#include <string_view>

/** The form in which shader texts are embedded in the program: the text's
    bytes combined with a short key (exclusive or, byte i with key byte
    i modulo the key length), written as standard base-64. This only keeps the
    embedded text from being readable in the binary; the key is no secret.

    Plain C++ with no library dependencies, so that the build's embedding tool
    shares it with the program. */
class ShaderScrambler
{
public:
    /** The key used for every embedded shader. */
    static std::string_view key();

    /** Scrambles text with the key into base-64; empty when the key is empty. */
    static std::string scramble (std::string_view text, std::string_view key);

    /** The text back from scrambled base-64, or nothing when the input is not
        well-formed standard base-64 (alphabet A-Z a-z 0-9 + /, '=' padding
        only at the end, length a multiple of four) or the key is empty. */
    static std::optional<std::string> unscramble (std::string_view base64, std::string_view key);

    static std::string encodeBase64 (std::string_view bytes);
    static std::optional<std::string> decodeBase64 (std::string_view text);
};
