/*
 * Holds JuceBase64 to the results of JUCE's own MemoryBlock encoding. Random blocks are encoded by
 * both and decoded again, unusual but accepted texts are decoded by both, and malformed texts must
 * be refused with an empty result.
 */
#include "platform/JuceBase64.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // MemoryBlock's operator== hands memcmp a null pointer when both blocks
    // are empty, which is undefined; the bytes are compared here instead.
    std::string bytesOf (const juce::MemoryBlock& block)
    {
        return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
}

TEST (JuceBase64, EncodesExactlyAsJuceDoes)
{
    juce::Random random (42);
    // Lengths 0 to 7 cover every remainder of three bytes, where the last character is only partly
    // filled.
    for (size_t length : { 0, 1, 2, 3, 4, 5, 6, 7, 29, 100, 1001 })
    {
        juce::MemoryBlock block (length);
        for (size_t i = 0; i < length; ++i)
            block[i] = (char) random.nextInt (256);
        const auto text = JuceBase64::encode (block);
        EXPECT_EQ (text, block.toBase64Encoding()) << length;

        juce::MemoryBlock decoded;
        ASSERT_TRUE (JuceBase64::decode (text, decoded));
        EXPECT_EQ (bytesOf (decoded), bytesOf (block));
    }
    // The text is the decimal byte count, a dot, then 24 bits as four characters of six.
    EXPECT_EQ (JuceBase64::encode ("\x01\x02\x03", 3), "3.AHv.");
}

TEST (JuceBase64, DecodesLikeJuceForWhatItAccepts)
{
    // Characters outside '+'..'z' are skipped; surplus characters are ignored.
    for (const char* text : { "3.AH v.", "3.AHv.....", "2.AHv.", "0." })
    {
        juce::MemoryBlock ours, juces;
        ASSERT_TRUE (JuceBase64::decode (text, ours)) << text;
        juces.fromBase64Encoding (text);
        EXPECT_EQ (bytesOf (ours), bytesOf (juces)) << text;
    }
}

TEST (JuceBase64, RefusesMalformedTexts)
{
    // "4.AHv." claims four bytes, but its four characters hold only three.
    for (const char* text : { "", "AIMA", ".AIMA", "-3.AIMA", "+3.AIMA", " 3.AIMA", "3x.AIMA",
                              "4.AHv.", "99999999999999999999.AIMA", "18446744073709551615.A" })
    {
        // Starts filled, so a refusal has to clear old contents.
        juce::MemoryBlock out ("junk", 4);
        EXPECT_FALSE (JuceBase64::decode (text, out)) << text;
        EXPECT_EQ (out.getSize(), 0u) << text;
    }
}
