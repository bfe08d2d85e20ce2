#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** XML as the program stores it inside other records, and the one safe way to
    read such text back. */
class XmlText
{
public:
    /** The element as a one-line document: the XML declaration with encoding
        "UTF-8", no document type, then the element, all on one line. */
    static juce::String toOneLineDocument (const juce::XmlElement& element);

    /** Parses a text (made from outside bytes with Utf8Text::fromBytes). Null for text that is not well formed, that carries a
        document type or entity declarations (nothing is ever fetched or
        expanded from outside), a processing instruction anywhere but at the
        start, an '&' that does not begin a complete reference, or that nests
        deeper than the reader limit. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

private:
    static bool nestsTooDeep (const juce::String& text);
    static bool hasProcessingInstructionInside (const juce::String& text);
    static bool hasMalformedReference (const juce::String& text);
};
