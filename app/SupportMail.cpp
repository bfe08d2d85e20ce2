/*
 * Builds a mailto: link by percent-encoding address and subject separately, so that the link's own
 * punctuation stays literal.
 */
#include "app/SupportMail.h"

namespace quillet::app
{
namespace
{
/** Every byte of the UTF-8 text outside the unreserved set as %XX. */
juce::String percentEncoded (const juce::String& text)
{
    static const char* const hex = "0123456789ABCDEF";
    juce::String encoded;
    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // Unsigned, so that bytes from 128 up still give table indexes 0 to 15: é is C3 A9 and
        // becomes %C3%A9.
        const auto byte = static_cast<unsigned char> (*p);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~')
            encoded << static_cast<char> (byte);
        else
            encoded << '%' << hex[byte >> 4] << hex[byte & 15];
    }
    return encoded;
}
} // namespace

juce::String supportMailAddress (const juce::String& address, const juce::String& productName,
                                 const juce::String& systemName)
{
    const auto subject = "Request For Service : " + productName + "  Platform : " + systemName;
    // Only a real @ comes back: a literal %40 in the address was encoded as %2540 and does not
    // match.
    return "mailto:" + percentEncoded (address.trim()).replace ("%40", "@") + "?subject=" + percentEncoded (subject);
}
} // namespace quillet::app
