/*
 * Feeds byte strings to Utf8Text::fromBytes and compares the UTF-8 that comes out: well-formed
 * text must pass unchanged, other bytes become U+FFFD.
 */
#include "presets/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

TEST (Utf8Text, KeepsWellFormedTextAndReplacesTheRest)
{
    struct Case { const char* what; std::string bytes; std::string expected; };
    // Each bad byte gets its own replacement, ef bf bd, so the three bytes of a surrogate give
    // three. Literals are split after \x80 because a following b would be taken as another hex
    // digit.
    const Case cases[] = {
        { "ascii", "plain", "plain" },
        { "two to four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" },
        { "stray continuation", "a\x80" "b", "a\xef\xbf\xbd" "b" },
        { "cut at the end", "a\xf0\x9f", "a\xef\xbf\xbd\xef\xbf\xbd" },
        { "overlong", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd" },
        { "surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "beyond U+10FFFF", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "stops at a zero byte", std::string ("ab\0cd", 5), "ab" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = Utf8Text::fromBytes (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (std::string (text.toRawUTF8()), c.expected);
        // A JUCE copy of the text must see exactly the same bytes.
        EXPECT_EQ (juce::String (juce::StringRef (text)).getNumBytesAsUTF8(), c.expected.size());
    }
}
