/*
 * Checks that a property set keeps its texts, images and child sets through its two stored forms,
 * a binary stream and a plist XML text. Helpers turn a set into bytes and back, or build byte
 * streams by hand, so damaged input goes through the same reader as good input. Table tests run
 * their inputs through one loop, with a trace naming the case that failed. Other tests follow
 * reference counts through adding, copying, assigning and destroying sets. Reading plist text
 * replaces what a set held, while reading binary merges into it, and both rules are pinned here.
 */
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "presets/SxPropertySet.h"
#include "presets/XmlText.h"
#include "presets/ZeroTerminatedReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // The bytes are copied out because the stream owns its buffer and goes away on return. A
    // failed write is recorded as a test failure, but the bytes written so far still come back.
    Bytes binaryOf (const SxPropertySet& set)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (set.writeBinary (out));
        return Bytes ((const uint8_t*) out.getData(), (const uint8_t*) out.getData() + out.getDataSize());
    }

    // Reads into a fresh set, so the result holds just what the bytes gave. The stream does not
    // copy the bytes, which works because they outlive it.
    SxPropertySet readBinaryOf (const Bytes& bytes)
    {
        SxPropertySet set;
        juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
        set.readBinary (in);
        return set;
    }

    // Puts a four-byte count, lowest byte first, in front of raw pairs. The count is not compared
    // with the pairs, so a test can claim more than it supplies. A count of 3 gives 03 00 00 00
    // and -1 gives FF FF FF FF.
    Bytes withCount (int32_t count, const std::string& pairs)
    {
        Bytes b (4 + pairs.size());
        for (int i = 0; i < 4; ++i)
            b[(size_t) i] = (uint8_t) ((uint32_t) count >> (8 * i));
        std::copy (pairs.begin(), pairs.end(), b.begin() + 4);
        return b;
    }

    juce::StringArray keysOf (SxPropertySet& set) { return set.getAllProperties().getAllKeys(); }
}

TEST (SxPropertySet, BinaryFormBytesAndOrder)
{
    SxPropertySet empty;
    // An empty set still writes its count, so a reader finds four zero bytes rather than nothing.
    EXPECT_EQ (binaryOf (empty), (Bytes { 0, 0, 0, 0 }));
    EXPECT_EQ (readBinaryOf ({ 0, 0, 0, 0 }).size(), 0);

    SxPropertySet set;
    set.setText ("b", "x");
    set.setInt ("a", 5);
    set.setText ("b", "y"); // replaced in place, keeps its position
    set.setBool ("c", true);
    // The length 12 is passed because a plain C string would end at the first zero byte. The
    // literal is split before 5 and 1, since "\05" would be read as one octal escape instead of a
    // zero followed by a digit.
    EXPECT_EQ (binaryOf (set), withCount (3, std::string ("b\0y\0a\0" "5\0c\0" "1\0", 12)));

    auto back = readBinaryOf (binaryOf (set));
    // Order is part of the format: "b" was set again after "a" but still comes first.
    EXPECT_EQ (keysOf (back), juce::StringArray ({ "b", "a", "c" }));
    EXPECT_EQ (back.getIntValue ("a"), 5);
    EXPECT_TRUE (back.getBoolValue ("c", false));
}

TEST (SxPropertySet, BinaryReaderTable)
{
    // The keys are those expected after reading, in order. Whole pairs read before the data ends
    // are kept, and a pair whose key or value has no closing zero is dropped entirely.
    struct Case { const char* what; Bytes bytes; juce::StringArray keys; };
    // The count is only an upper limit: 3 or 0x7fffffff with one pair present yields that pair,
    // and -1 yields none. A pair with an empty key still uses up one of the count, so 2 is needed
    // to reach "k" behind it.
    const std::vector<Case> cases {
        { "count 3, one pair", withCount (3, std::string ("k\0v\0", 4)), { "k" } },
        { "empty key skipped", withCount (2, std::string ("\0v\0k\0w\0", 7)), { "k" } },
        { "value cut by the end", withCount (2, std::string ("k\0v\0j\0unterminated", 17)), { "k" } },
        { "key cut by the end", withCount (2, std::string ("k\0v\0j", 5)), { "k" } },
        { "count truncated", { 1, 0 }, {} },
        { "negative count", withCount (-1, std::string ("k\0v\0", 4)), {} },
        { "huge count", withCount (0x7fffffff, std::string ("k\0v\0", 4)), { "k" } },
        { "malformed UTF-8", withCount (1, std::string ("k\0\xff\xfe\xf0\0", 6)), { "k" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto set = readBinaryOf (c.bytes);
        EXPECT_EQ (keysOf (set), c.keys);
    }
}

TEST (SxPropertySet, ReadBinaryMergesAndReadsLongValues)
{
    // Longer than two reader blocks, so the value has to be joined from several reads before its
    // closing zero is found.
    const std::string longValue (ZeroTerminatedReader::blockSize * 2 + 17, 'q');
    SxPropertySet source;
    source.setText ("long", longValue);
    source.setText ("after", "tail");
    auto bytes = binaryOf (source);
    bytes.push_back (0xAB); // whatever follows the set stays unread

    SxPropertySet target;
    target.setText ("kept", "1");
    target.setText ("after", "old");
    juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
    target.readBinary (in);
    // "after" was already in the target, so it takes the new value but keeps its old place. "long"
    // is new and goes to the end, although it came first in the stream.
    EXPECT_EQ (keysOf (target), juce::StringArray ({ "kept", "after", "long" }));
    EXPECT_EQ (target.getValue ("long").length(), (int) longValue.size());
    EXPECT_EQ (target.getValue ("after"), "tail");
    // The stream must stop right behind the last closing zero, one byte before the end, even if
    // the reader fetched more than it used. Otherwise data stored after a set could not be read.
    EXPECT_EQ (in.getPosition(), (juce::int64) bytes.size() - 1);
}

TEST (SxPropertySet, OneLineXmlTextExactlyAsJuceWritesIt)
{
    SxPropertySet set;
    set.setText ("preSharpen", "0.7");
    set.setInt ("strokeStyle", 0);
    const auto xml = set.toPlistXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (XmlText::toOneLineDocument (*xml),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist><dict><key>preSharpen</key><string>0.7</string>"
               "<key>strokeStyle</key><string>0</string></dict></plist>");
    // Both ways to the text must agree, and the next check ties them to JUCE's own output, so a
    // change in spacing or in the declaration shows up here.
    EXPECT_EQ (set.toPlistText(), XmlText::toOneLineDocument (*xml));
    // The same text as JUCE's own one-line document writer.
    EXPECT_EQ (set.toPlistText(), xml->toString (juce::XmlElement::TextFormat().singleLine()));
}

TEST (SxPropertySet, FromPlistXmlClearsWhileReadBinaryMerges)
{
    SxPropertySet set;
    set.setText ("old", "1");
    // "old" must be gone afterwards: a successful plist read empties the set first.
    ASSERT_TRUE (set.fromPlistText ("<plist><dict><key>new</key><string>2</string></dict></plist>"));
    EXPECT_EQ (keysOf (set), juce::StringArray ({ "new" }));

    SxPropertySet merged;
    merged.setText ("old", "1");
    // The size is 4 bytes of count plus 6 for "new", "2" and their closing zeros. The last
    // argument makes the stream keep its own copy, needed because the vector from binaryOf is
    // destroyed at the end of this statement.
    juce::MemoryInputStream in (binaryOf (set).data(), 4 + 6, true);
    merged.readBinary (in);
    EXPECT_EQ (keysOf (merged), juce::StringArray ({ "old", "new" }));
}

TEST (SxPropertySet, PlistDictTable)
{
    // Keys and values are compared by position. Children of the dict are taken in twos, key then
    // value, so a last key without a partner gets an empty value.
    struct Case { const char* what; const char* xml; juce::StringArray keys; juce::StringArray values; };
    const std::vector<Case> cases {
        { "odd child count", "<plist><dict><key>a</key><string>1</string><key>last</key></dict></plist>",
          { "a", "last" }, { "1", "" } },
        { "tag names not checked", "<p><d><x>a</x><y>1<b>2</b></y></d></p>", { "a" }, { "12" } },
        { "empty key skipped", "<plist><dict><key></key><string>1</string></dict></plist>", {}, {} },
        { "no dict", "<plist/>", {}, {} },
        { "escaped text", "<plist><dict><key>k</key><string>&lt;&amp;&gt;</string></dict></plist>", { "k" }, { "<&>" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SxPropertySet set;
        // Well-formed XML counts as a success even when it has no dict; the set is then simply
        // empty.
        ASSERT_TRUE (set.fromPlistText (c.xml));
        EXPECT_EQ (keysOf (set), c.keys);
        EXPECT_EQ (set.getAllProperties().getAllValues(), c.values);
    }
}

TEST (SxPropertySet, UnsafeOrBrokenXmlIsRefused)
{
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    // Each text must be refused whole. Among the character references, 1114112 is 0x110000, one
    // past the last code point, and 0xD800 is half of a surrogate pair, which stands for no
    // character alone.
    const std::vector<juce::String> texts {
        "not xml",
        "<plist><dict>",
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x \"y\">]><plist><dict><key>&x;</key></dict></plist>",
        "<!DOCTYPE plist SYSTEM \"file:///etc/passwd\"><plist/>",
        "<plist><!ENTITY x SYSTEM \"file:///etc/passwd\"></plist>",
        juce::String (deep),
        "<plist><dict><key>k</key><string>0<?pi x?> text</string></dict></plist>",
        "<?xml version=\"1.0\"?><?second?><plist/>",
        // A hex character reference cut off by the end of the text made the
        // parser read past the end of its buffer; one without ';' is refused too.
        "<s:gs>imn&l\001&#x",
        "<plist a=\"&#X4",
        "<plist><dict><key>k</key><string>&#x41</string></dict></plist>",
        // An '&' that begins no reference: the parser took the text up to the
        // next ';' as an entity and, since it began with '<', parsed it as
        // markup, where the cut-off "&#x" read past the end again.
        "<plist><dict><key>k</key><string>&<a>&#x;</string></dict></plist>",
        "<plist><dict><key>k</key><string>a & b</string></dict></plist>",
        "<plist><dict><key>k</key><string>&#;&#x;&;</string></dict></plist>",
        // What looked like a comment to a scan was inside the declaration
        // for the parser, which then met the '&' above.
        "<?xml <!-- ?><plist><dict><key>k</key><string>&<a>&#x;</string></dict></plist>",
        // References to no character.
        "<plist><dict><key>k</key><string>&#x1fffffff6;</string></dict></plist>",
        "<plist><dict><key>k</key><string>&#1114112;</string></dict></plist>",
        "<plist><dict><key>k</key><string>&#xD800;</string></dict></plist>",
        "<plist><dict><key>k</key><string>&#0;</string></dict></plist>",
    };
    for (const auto& text : texts)
    {
        // Shortened because the deeply nested text is 900 characters long.
        SCOPED_TRACE (text.substring (0, 40));
        SxPropertySet set;
        set.setText ("kept", "1");
        EXPECT_EQ (XmlText::parse (text), nullptr);
        EXPECT_FALSE (set.fromPlistText (text));
        // A refused text must leave the set as it was, so clearing may happen only after parsing
        // has succeeded.
        EXPECT_EQ (set.getValue ("kept"), "1");
    }

    SxPropertySet closed;
    // The counterpart to the refusals: closed references in hex, with either case of x, and in
    // decimal still work. 0x41, 0x42 and 67 give A, B and C.
    ASSERT_TRUE (closed.fromPlistText ("<plist><dict><key>k</key><string>&#x41;&#X42;&#67;&amp;&lt;&gt;&quot;&apos;</string>"
                                       "<key>c</key><string><![CDATA[a < b]]></string><!-- a comment --></dict></plist>"));
    EXPECT_EQ (closed.getValue ("k"), "ABC&<>\"'");
    EXPECT_EQ (closed.getValue ("c"), "a < b");
    // A control character, as JUCE writes it, and the last code point.
    ASSERT_TRUE (closed.fromPlistText ("<plist><dict><key>k</key><string>&#1;&#x10FFFF;</string></dict></plist>"));
    EXPECT_EQ (closed.getValue ("k"), juce::String::charToString (1) + juce::String::charToString (0x10ffff));
}

TEST (SxPropertySet, ImagesTravelThroughPlistXml)
{
    auto* image = new SxImageRgbaBytes (3, 2);
    // The last pixel of the 3 by 2 image, so a picture cut short or with rows mixed up would not
    // match.
    image->setPixel (0x11223344u, 2, 1);
    auto* mask = new SxImageAlphaByte (2, 2);
    mask->data[3] = 200;

    SxPropertySet set;
    set.setText ("first", "x");
    set.addImage (image, "photo.jpg");
    set.addAlphaImage (mask, "mask");
    // One reference belongs to this test since creation, the other to the set.
    EXPECT_EQ (image->getReferenceCount(), 2);

    const auto text = set.toPlistText();
    EXPECT_EQ (set.size(), 1); // the set itself is not changed by writing
    EXPECT_TRUE (text.contains ("<key>propertyImageCount</key><string>1</string>"));
    EXPECT_TRUE (text.contains ("<key>propertyImage0_data</key>"));
    EXPECT_TRUE (text.contains ("<key>propertyAlphaPath0</key><string>mask</string>"));

    SxPropertySet back;
    ASSERT_TRUE (back.fromPlistText (text));
    // The numbered data and path entries are turned into images and leave the properties, but the
    // two count entries stay.
    EXPECT_EQ (keysOf (back), juce::StringArray ({ "first", "propertyImageCount", "propertyAlphaImageCount" }));
    ASSERT_EQ (back.getImageCount(), 1);
    EXPECT_EQ (back.getImagePath (0), "photo.jpg");
    EXPECT_EQ (back.getImage (0)->getPixel (2, 1), 0x11223344u);
    // An image made while reading belongs to the set alone.
    EXPECT_EQ (back.getImage (0)->getReferenceCount(), 1);
    ASSERT_EQ (back.getAlphaImageCount(), 1);
    EXPECT_EQ (back.getAlphaImage (0)->data[3], 200);

    image->release();
    mask->release();
}

TEST (SxPropertySet, ImageCountsBeyondTheEntriesAreHarmless)
{
    SxPropertySet set;
    // The counts claim far too many and fewer than none, and the only data entry cannot be
    // decoded. The number of images must follow from what was really read.
    ASSERT_TRUE (set.fromPlistText ("<plist><dict><key>propertyImageCount</key><string>2147483647</string>"
                                    "<key>propertyAlphaImageCount</key><string>-5</string>"
                                    "<key>propertyImage0_data</key><string>12.garbage</string></dict></plist>"));
    EXPECT_EQ (set.getImageCount(), 0);
    EXPECT_EQ (set.getAlphaImageCount(), 0);
    // The data entry is removed even though it gave no image.
    EXPECT_FALSE (set.containsKey ("propertyImage0_data"));
}

TEST (SxPropertySet, ReferenceCountsThroughAddCopyAssignAndDestroy)
{
    auto* first = new SxImageRgbaBytes (1, 1);
    auto* second = new SxImageRgbaBytes (1, 1);
    {
        SxPropertySet set;
        set.addImage (first, "same");
        // A path already in use keeps its first image. The second is ignored and gains no
        // reference, so its count stays 1.
        set.addImage (second, "same");
        EXPECT_EQ (set.getImageCount(), 1);
        EXPECT_EQ (set.getImage (0), first);
        EXPECT_EQ (first->getReferenceCount(), 2);
        EXPECT_EQ (second->getReferenceCount(), 1);

        SxPropertySet copy (set);
        EXPECT_EQ (first->getReferenceCount(), 3);

        SxPropertySet other;
        other.addImage (second, "other");
        EXPECT_EQ (second->getReferenceCount(), 2);
        // Assignment gives up the image held before, taking second from 2 to 1, and shares the new
        // one, taking first from 3 to 4: the test, set, copy and other.
        other = set;
        EXPECT_EQ (second->getReferenceCount(), 1);
        EXPECT_EQ (first->getReferenceCount(), 4);

        auto& alias = other;
        // Assigning a set to itself must not lose the image by releasing it before taking it
        // again.
        other = alias;
        EXPECT_EQ (first->getReferenceCount(), 4);
        EXPECT_EQ (other.getImage (0), first);
    }
    // The three sets of the block have each given back their reference, 4 down to 1.
    EXPECT_EQ (first->getReferenceCount(), 1);
    first->release();
    second->release();
}

TEST (SxPropertySet, ChildSetsAreCopiesAndNamesAreUnique)
{
    SxPropertySet child;
    child.setText ("k", "1");
    SxPropertySet set;
    // The child is copied here, so changing it afterwards does not reach the stored one. The
    // second add under the same name is ignored, which is why "1" survives.
    set.addChildSet (child, "layer");
    child.setText ("k", "2");
    set.addChildSet (child, "layer");
    EXPECT_EQ (set.getChildCount(), 1);
    EXPECT_EQ (set.getChildSet ("layer").getValue ("k"), "1");
    // An unknown name gives an empty set rather than a failure.
    EXPECT_EQ (set.getChildSet ("missing").size(), 0);

    SxPropertySet copy (set);
    EXPECT_EQ (copy.getChildSet ("layer").getValue ("k"), "1");
}

TEST (SxPropertySet, NumberTextsDoNotDependOnTheLocale)
{
    const auto* previous = std::setlocale (LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    // German number format uses a comma, so a locale-dependent conversion would store "0,5". Where
    // this locale is not installed, the call changes nothing.
    std::setlocale (LC_NUMERIC, "de_DE.UTF-8");
    SxPropertySet set;
    set.setDouble ("half", 0.5f);
    set.setDouble ("width", 3.0f);
    std::setlocale (LC_NUMERIC, saved.c_str());
    EXPECT_EQ (set.getValue ("half"), "0.5");
    // Whole numbers keep one decimal place.
    EXPECT_EQ (set.getValue ("width"), "3.0");
}
