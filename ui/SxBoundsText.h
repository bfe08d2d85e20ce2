#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

/** Placing components by bounds texts: four comma-separated expressions for
    the left, top, right and bottom edges, using parent.width, parent.height,
    the component's own left, top, right, bottom, width, height, and
    <componentID>.left/.top/.right/.bottom/.width/.height of siblings.

    The placement stays live (see SxBoundsPositioner) and the text given last
    can be read back, split into its four terms and applied again with one of
    them replaced. Numbers are always written with a decimal point, whatever
    the locale. */
class SxBoundsText
{
public:
    /** Places the component by the text and keeps it placed. A text that is
        not four expressions is refused: false, and nothing changes. */
    static bool apply (juce::Component& component, const juce::String& text);

    /** The text last applied to the component, or an empty text. */
    static juce::String getText (const juce::Component& component);

    /** Splits a text at "," into its terms, each trimmed. */
    static juce::StringArray splitTerms (const juce::String& text);

    /** The four terms joined as a bounds text. */
    static juce::String joinTerms (const juce::StringArray& terms);

    /** Applies the component's last text again with term `index` (0 left,
        1 top, 2 right, 3 bottom) replaced; false without a four-term text. */
    static bool applyWithTerm (juce::Component& component, int index, const juce::String& term);

    /** Fills each "%d" of the template with the next value, in order. */
    static juce::String format (const juce::String& templateText, std::initializer_list<int> values);

    /** A number as a bounds text reads it: a decimal point, no exponent, no
        trailing zeros. */
    static juce::String number (double value);

    /** Parses the four expressions; false unless there are exactly four. */
    static bool parse (const juce::String& text, juce::RelativeRectangle& result);
};
