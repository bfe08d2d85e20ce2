#include "presets/XmlText.h"

#include "platform/ReaderLimits.h"

#include <cstring>

juce::String XmlText::toOneLineDocument (const juce::XmlElement& element)
{
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return element.toString (format.singleLine());
}

bool XmlText::nestsTooDeep (const juce::String& text)
{
    // A quick over-estimate of the element depth: every "<name" opens a level,
    // every "</" and "/>" closes one. The parser recurses once per level.
    const char* c = text.toRawUTF8();
    int depth = 0;
    for (; *c != 0; ++c)
    {
        if (c[0] == '<')
        {
            if (c[1] == '/')
                --depth;
            else if (c[1] != '?' && c[1] != '!' && ++depth > quillet::readerlimits::maxXmlDepth)
                return true;
        }
        else if (c[0] == '/' && c[1] == '>')
        {
            --depth;
        }
    }
    return false;
}

bool XmlText::hasProcessingInstructionInside (const juce::String& text)
{
    // JUCE's parser loops forever on "<?...?>" followed by text inside an
    // element, so the declaration at the very start is the only one allowed.
    const int first = text.indexOf ("<?");
    if (first < 0)
        return false;
    if (text.substring (0, first).trim().isNotEmpty())
        return true;
    return text.indexOf (first + 2, "<?") >= 0;
}

namespace
{
    bool isAsciiLetter (uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool isDecimalDigit (uint8_t c) { return c >= '0' && c <= '9'; }
    bool isHexDigit (uint8_t c) { return isDecimalDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
    bool isNameStart (uint8_t c) { return isAsciiLetter (c) || c == '_' || c == ':' || c >= 0x80; }
    bool isNameChar (uint8_t c) { return isNameStart (c) || isDecimalDigit (c) || c == '.' || c == '-'; }

    /** Length of the well-formed reference at text ("&name;", "&#digits;" or
        "&#xhex;" naming a Unicode scalar value other than 0), or 0. */
    size_t referenceLength (const char* text)
    {
        const auto* c = reinterpret_cast<const uint8_t*> (text) + 1;
        if (c[0] != '#')
        {
            if (! isNameStart (*c))
                return 0;
            while (isNameChar (*c))
                ++c;
        }
        else
        {
            const bool hex = c[1] == 'x' || c[1] == 'X';
            c += hex ? 2 : 1;
            const auto* firstDigit = c;
            uint32_t value = 0;
            for (; hex ? isHexDigit (*c) : isDecimalDigit (*c); ++c)
            {
                value = value * (hex ? 16 : 10) + (uint32_t) juce::CharacterFunctions::getHexDigitValue (*c);
                if (value > 0x10ffff)
                    return 0;
            }
            if (c == firstDigit || value == 0 || (value >= 0xd800 && value <= 0xdfff))
                return 0;
        }
        return *c == ';' ? (size_t) (c + 1 - reinterpret_cast<const uint8_t*> (text)) : 0;
    }
}

bool XmlText::hasMalformedReference (const juce::String& text)
{
    // Every '&' must start a complete reference, wherever it stands: a scan
    // that knew comments or sections could be misled by text the parser
    // reads differently. JUCE's parser steps over whatever follows the
    // digits of "&#x" (at the end of the text, the terminating zero, and it
    // reads on past the end), keeps an out-of-range reference as a character
    // no UTF-8 text can hold, and parses the text of an unknown "entity" up
    // to the next ';' as markup when it starts with '<'.
    for (const char* c = std::strchr (text.toRawUTF8(), '&'); c != nullptr; c = std::strchr (c + 1, '&'))
        if (referenceLength (c) == 0)
            return true;
    return false;
}

std::unique_ptr<juce::XmlElement> XmlText::parse (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY")
        || hasProcessingInstructionInside (text) || hasMalformedReference (text) || nestsTooDeep (text))
        return nullptr;

    juce::XmlDocument document (text);
    // Parsed from text only: no input source, so nothing outside can be opened.
    document.setInputSource (nullptr);
    return document.getDocumentElement();
}
