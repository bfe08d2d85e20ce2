// The checks every online feature relies on: ids that may name files, the
// identifier lists, picture sizes read before decoding, and the fetch rules.
#include "online/OnlineFetch.h"
#include "tests/online/OnlineTestSupport.h"

#include <gtest/gtest.h>

namespace online = quillet::online;

// An accepted id has 1 to 64 characters, and the samples with a slash, dot, space or accented
// letter are refused. Ids become file names, so a slash or ".." let through here could lead out of
// the folder.
TEST (OnlineIdTest, OnlyShortPlainIdsMayNameFiles)
{
    struct Case
    {
        juce::String id;
        bool safe;
    };
    // The limit counts as allowed: 64 letters pass and 65 do not. The 300 letters are also longer
    // than the names common file systems take.
    const Case cases[] = {
        { "news-42_b", true },
        { juce::String::repeatedString ("a", 64), true },
        { juce::String::repeatedString ("a", 65), false },
        { juce::String::repeatedString ("a", 300), false },
        { "", false },
        { "../../.config/autostart/x", false },
        { "a/b", false },
        { "..", false },
        { "a b", false },
        { "a.b", false },
        { "caf\xc3\xa9", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (online::isSafeId (c.id), c.safe) << c.id;
}

TEST (OnlineIdTest, AnItemsIdIsItsFileNameWithoutExtension)
{
    // The query and fragment are cut off first, then the last part of the path loses its
    // extension: "item7.xml?x=1#y" becomes "item7.xml", then "item7".
    EXPECT_EQ (online::idFromAddress ("https://h.example/a/b/item7.xml?x=1#y"), "item7");
    EXPECT_EQ (online::idFromAddress ("https://h.example/item7"), "item7");
    // With no file name in the path the id is empty, and isSafeId refuses an empty id.
    EXPECT_EQ (online::idFromAddress ("https://h.example/"), "");
    EXPECT_EQ (online::idFromAddress ("https://h.example"), "");
    // Escapes are not decoded, so "%2F" stays three characters and never turns into a path
    // separator. The dots left in the result are enough for isSafeId to refuse it.
    EXPECT_EQ (online::idFromAddress ("https://h.example/a/..%2F..%2Fx.xml"), "..%2F..%2Fx");
}

TEST (OnlineListsTest, BlackAndWhiteListsDecideWhoSeesAnItem)
{
    // Spaces around it and capitals within, to show that neither affects the matching.
    const juce::String us = " com.nuvorasoftware.QuilletArt ";
    struct Case
    {
        const char* blacklist;
        const char* whitelist;
        bool shown;
    };
    // Entries are split at commas, trimmed and looked for inside the identifier. A blacklist match
    // hides the item, even if the whitelist matches too, as in the last case. A whitelist with a
    // real entry shows the item to matching programs alone: "other, quillet" matches through
    // "quillet", while "com.nuvorasoftware.other" does not.
    const Case cases[] = {
        { "", "", true },
        { "photoshop", "", true },
        { "QUILLETART", "", false },
        { " other , quilletart ", "", false },
        // An empty entry is in every identifier; it must not hide the item.
        { "zz,", "", true },
        { ",", "", true },
        { "", ",", true },
        { "", "com.nuvorasoftware.other", false },
        { "", "other, quillet", true },
        { "quillet", "quillet", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (online::isShownForIdentifier (us, c.blacklist, c.whitelist), c.shown) << c.blacklist << " / " << c.whitelist;
}

TEST (OnlinePictureTest, SizesAreReadFromTheHeaderAndLimitsHoldBeforeDecoding)
{
    juce::ScopedJuceInitialiser_GUI framework;
    EXPECT_EQ (online::declaredPictureSize (quillet::test::pngBytes (30, 20)), juce::Point<int> (30, 20));
    // The data is a 4 by 4 picture with a changed header, so this size can only have been read
    // from the header. Decoded at four bytes a pixel, it would need 3.6 billion bytes.
    EXPECT_EQ (online::declaredPictureSize (quillet::test::pngClaiming (30000, 30000)), juce::Point<int> (30000, 30000));

    juce::Image image (juce::Image::RGB, 40, 10, true);
    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat().writeImageToStream (image, jpeg);
    EXPECT_EQ (online::declaredPictureSize (jpeg.getMemoryBlock()), juce::Point<int> (40, 10));
    EXPECT_TRUE (online::decodeBoundedPicture (jpeg.getMemoryBlock()).isValid());

    // The limit itself is allowed: 2048 pixels wide decodes, 2049 does not.
    EXPECT_TRUE (online::decodeBoundedPicture (quillet::test::pngBytes (2048, 8)).isValid());
    EXPECT_FALSE (online::decodeBoundedPicture (quillet::test::pngBytes (2049, 8)).isValid());
    EXPECT_FALSE (online::decodeBoundedPicture (quillet::test::pngClaiming (30000, 30000)).isValid());
    // A header promising one size over pixels of another is refused too.
    EXPECT_FALSE (online::decodeBoundedPicture (quillet::test::pngClaiming (8, 8)).isValid());

    // Neither PNG nor JPEG, so no size is given. The array's sizeof is used because the data holds
    // zero bytes, at which a string length would stop.
    const char gif[] = "GIF89a\x01\x00\x01\x00";
    EXPECT_FALSE (online::declaredPictureSize (juce::MemoryBlock (gif, sizeof (gif))).has_value());
    EXPECT_FALSE (online::decodeBoundedPicture (juce::MemoryBlock()).isValid());
    // Begins like a JPEG but ends before any size is given. The reader has to notice the end of
    // the data instead of reading on. The length 5 is passed because the last byte is a zero.
    juce::MemoryBlock truncated ("\xff\xd8\xff\xc0\x00", 5);
    EXPECT_FALSE (online::declaredPictureSize (truncated).has_value());
}

TEST (OnlineFetchRulesTest, OnlyA200AnswerWithinTheLimitCounts)
{
    juce::ScopedJuceInitialiser_GUI framework;
    quillet::test::RecordingHttpServer server (quillet::test::RecordingHttpServer::Kind::https,
                                               quillet::test::freshFolder ("fetch-rules"));
    ASSERT_TRUE (server.isRunning());
    online::FetchTrust trust { server.certificateFile() };
    server.serve ("/ok", "fine");
    // 204 is a success code as well, but just 200 counts as an answer.
    server.serve ("/empty", "", 204);
    server.serve ("/big", juce::String::repeatedString ("x", 5000));

    EXPECT_EQ (online::fetchForOnline (server.address ("/ok"), 100, 5, trust)->toString(), "fine");
    EXPECT_FALSE (online::fetchForOnline (server.address ("/empty"), 100, 5, trust).has_value());
    EXPECT_FALSE (online::fetchForOnline (server.address ("/missing"), 100, 5, trust).has_value());
    // The body has 5000 bytes. One byte over the limit gives no value at all, not the first 4999
    // bytes; a limit of exactly 5000 lets it through.
    EXPECT_FALSE (online::fetchForOnline (server.address ("/big"), 4999, 5, trust).has_value());
    EXPECT_TRUE (online::fetchForOnline (server.address ("/big"), 5000, 5, trust).has_value());
    // The system's certificates do not know the test's.
    EXPECT_FALSE (online::fetchForOnline (server.address ("/ok"), 100, 5, {}).has_value());
}
