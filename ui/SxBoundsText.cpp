/*
 * Turns four comma-separated expressions into a live placement and edits such texts. A parsed text
 * goes to a new positioner that belongs to the component, and that positioner is the only place
 * the text is kept. Reading it back or replacing one term therefore starts from the component's
 * current positioner. The other functions only cut, join or fill strings.
 */
#include "ui/SxBoundsText.h"

#include "ui/SxBoundsPositioner.h"

#include <cmath>

// The result is written only after every check has passed, so a refused text leaves the caller's
// rectangle as it was.
bool SxBoundsText::parse (const juce::String& text, juce::RelativeRectangle& result)
{
    auto cursor = text.getCharPointer();
    juce::Expression terms[4];

    for (int i = 0; i < 4; ++i)
    {
        cursor.incrementToEndOfWhitespace();

        // An empty term would silently read as 0.
        if (cursor.isEmpty() || *cursor == ',')
            return false;

        // JUCE's parser reads up to and including the comma after the term.
        const auto start = cursor;
        juce::String error;
        terms[i] = juce::Expression::parse (cursor, error);

        if (error.isNotEmpty())
            return false;

        const bool endedAtComma = juce::String (start, cursor).trimEnd().endsWithChar (',');

        // The first three terms must end at a comma and the fourth must not: "0, 0, 5" fails at
        // its third term, "0, 0, 5, 6, 7" at its fourth.
        if (endedAtComma != (i < 3))
            return false;
    }

    cursor.incrementToEndOfWhitespace();

    if (! cursor.isEmpty())
        return false;

    // The terms were read as left, top, right, bottom, but this constructor takes left, right,
    // top, bottom, hence index 2 before index 1.
    result = juce::RelativeRectangle (juce::RelativeCoordinate (terms[0]), juce::RelativeCoordinate (terms[2]),
                                      juce::RelativeCoordinate (terms[1]), juce::RelativeCoordinate (terms[3]));
    return true;
}

bool SxBoundsText::apply (juce::Component& component, const juce::String& text)
{
    juce::RelativeRectangle rectangle;

    if (! parse (text, rectangle))
        return false;

    auto* positioner = new SxBoundsPositioner (component, rectangle, text);
    // The component takes ownership and deletes its previous positioner.
    component.setPositioner (positioner);
    // The result is not passed on: a well-formed text counts as applied even while a sibling it
    // names is missing, because the positioner tries again when children are added.
    positioner->apply();
    return true;
}

juce::String SxBoundsText::getText (const juce::Component& component)
{
    if (auto* positioner = dynamic_cast<SxBoundsPositioner*> (component.getPositioner()))
        return positioner->getBoundsText();

    return {};
}

juce::StringArray SxBoundsText::splitTerms (const juce::String& text)
{
    juce::StringArray terms;
    terms.addTokens (text, ",", {});
    terms.trim();
    return terms;
}

juce::String SxBoundsText::joinTerms (const juce::StringArray& terms)
{
    return terms.joinIntoString (", ");
}

bool SxBoundsText::applyWithTerm (juce::Component& component, int index, const juce::String& term)
{
    auto terms = splitTerms (getText (component));

    if (terms.size() != 4 || index < 0 || index >= 4)
        return false;

    terms.set (index, term);
    return apply (component, joinTerms (terms));
}

juce::String SxBoundsText::format (const juce::String& templateText, std::initializer_list<int> values)
{
    juce::String result;
    auto next = values.begin();
    int start = 0;

    for (;;)
    {
        // "left + %d, top + %d" with 190 and 23 gives "left + 190, top + 23". Surplus values are
        // ignored and surplus placeholders stay in the text.
        const int at = templateText.indexOf (start, "%d");

        if (at < 0 || next == values.end())
            break;

        result << templateText.substring (start, at) << juce::String (*next++);
        start = at + 2;
    }

    return result + templateText.substring (start);
}

juce::String SxBoundsText::number (double value)
{
    if (! std::isfinite (value))
        return "0";

    // Whole numbers, and numbers too large for a useful fraction, as integers.
    if (value == std::floor (value) || std::abs (value) >= 1.0e9)
        return juce::String ((juce::int64) std::llround (value));

    // Built from integers, so no locale can put a comma in.
    const bool negative = value < 0.0;
    const auto scaled = (juce::int64) std::llround (std::abs (value) * 1000000.0);
    // The padding keeps leading zeros: 0.05 scales to 50000, becomes "050000", is cut to "05" and
    // ends as "0.05".
    auto fraction = juce::String (scaled % 1000000).paddedLeft ('0', 6);

    while (fraction.endsWithChar ('0'))
        fraction = fraction.dropLastCharacters (1);

    juce::String result (negative ? "-" : "");
    result << juce::String (scaled / 1000000);

    if (fraction.isNotEmpty())
        result << "." << fraction;

    // A tiny negative such as -0.0000001 rounds to zero but still carries its sign.
    return result == "-0" ? juce::String ("0") : result;
}
