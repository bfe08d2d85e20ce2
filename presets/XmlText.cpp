#include "presets/XmlText.h"

#include "presets/ReaderLimits.h"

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

bool XmlText::hasUnterminatedHexReference (const juce::String& text)
{
    // JUCE's parser steps over whatever follows the hex digits of "&#x";
    // at the end of the text that is the terminating zero, and it reads on
    // past the end of the buffer. Well-formed XML always closes with ';'.
    for (const char* c = text.toRawUTF8(); *c != 0; ++c)
    {
        if (c[0] != '&' || c[1] != '#' || (c[2] != 'x' && c[2] != 'X'))
            continue;
        c += 3;
        while (juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (uint8_t) *c) >= 0)
            ++c;
        if (*c != ';')
            return true;
    }
    return false;
}

std::unique_ptr<juce::XmlElement> XmlText::parse (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY")
        || hasProcessingInstructionInside (text) || hasUnterminatedHexReference (text) || nestsTooDeep (text))
        return nullptr;

    juce::XmlDocument document (text);
    // Parsed from text only: no input source, so nothing outside can be opened.
    document.setInputSource (nullptr);
    return document.getDocumentElement();
}
