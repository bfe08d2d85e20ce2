/*
 * Checks the text handling behind the embedded shaders: Base64, the keyed scrambling whose output
 * is Base64 text, looking shaders up by file name, and writing numbers into shader source. The
 * tests work on strings alone and need no GPU context, so they use plain TEST without a fixture.
 */
#include "gpu/ShaderScrambler.h"
#include "gpu/ShaderSources.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

TEST (ShaderScrambler, Base64IsTheStandardAlphabetWithPadding)
{
    struct Case { const char* text; const char* base64; };
    // One, two and three bytes need two, one and no padding characters. The last two cases reach /
    // and +, and their bytes above 127 would expose sign extension of char.
    const Case cases[] = { { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" },
                           { "foob", "Zm9vYg==" }, { "\xff\xfe", "//4=" }, { "\xfb\xef", "++8=" } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (ShaderScrambler::encodeBase64 (c.text), c.base64) << c.text;
        // The fallback is a text that no case expects, so a rejected input shows up as a mismatch.
        EXPECT_EQ (ShaderScrambler::decodeBase64 (c.base64).value_or ("<none>"), c.text) << c.base64;
    }
}

TEST (ShaderScrambler, MalformedBase64IsRejected)
{
    // Decoding is strict: wrong lengths, too much padding, padding before or between data,
    // characters outside the alphabet (a space included) and two joined encodings are each
    // refused, not skipped over.
    for (const char* bad : { "Zg=", "Zg", "Z===", "=Zg=", "Zg=a", "Zm9v!A==", "Zm 9", "Zg==Zg==" })
        EXPECT_FALSE (ShaderScrambler::decodeBase64 (bad).has_value()) << bad;
}

TEST (ShaderScrambler, ScrambledTextReadsBackAndIsNotPlain)
{
    const std::string key (ShaderScrambler::key());

    for (const std::string text : { std::string(), std::string ("x"), std::string ("void main() { gl_FragColor = vec4(1.0); }"),
                                    std::string (1000, 'a') })
    {
        const auto scrambled = ShaderScrambler::scramble (text, key);
        EXPECT_EQ (ShaderScrambler::unscramble (scrambled, key).value_or ("<none>"), text);

        if (! text.empty())
            EXPECT_NE (ShaderScrambler::decodeBase64 (scrambled).value_or (""), text);
    }

    EXPECT_FALSE (ShaderScrambler::unscramble ("Zm9v", "").has_value());
    EXPECT_FALSE (ShaderScrambler::unscramble ("not base 64", key).has_value());
}

TEST (ShaderSources, EmbeddedShadersReadBackAsGlsl)
{
    EXPECT_TRUE (ShaderSources::text ("GPUImageFilter.frag").contains ("swizzleIn(texture2D(inputImageTexture, textureCoordinate))"));
    EXPECT_TRUE (ShaderSources::text ("GPUImageFilter.vert").contains ("gl_Position = position;"));
    EXPECT_TRUE (ShaderSources::text ("GPUImageTwoInputFilter.vert").contains ("textureCoordinate2 = inputTextureCoordinate2.xy;"));
    EXPECT_TRUE (ShaderSources::text ("NoSuchShader.frag").isEmpty());

    const auto fragment = ShaderSources::fragmentWithPrelude ("GPUImageFilter.frag");
    EXPECT_TRUE (fragment.startsWith (ShaderSources::channelOrderPrelude()));
    // This order turns a texel stored as alpha, red, green, blue into red, green, blue, alpha,
    // which the shader bodies work in.
    EXPECT_TRUE (ShaderSources::channelOrderPrelude().contains ("return vec4 (c.g, c.b, c.a, c.r);"));
}

TEST (ShaderSources, NumbersAreWrittenWithADecimalPointInAnyLocale)
{
    struct Case { double value; int decimals; const char* text; };
    // 1e-7 rounds to zero at six decimals. NaN must come out as zero too, since printf would write
    // "nan", which is not a number in GLSL.
    const Case cases[] = { { 1.5, 6, "1.500000" }, { 0.5, 2, "0.50" }, { 12.0, 0, "12" },
                           { -3.125, 3, "-3.125" }, { 1e-7, 6, "0.000000" }, { 1234567.0, 1, "1234567.0" },
                           { std::nan (""), 2, "0.00" } };

    // Both locales write a decimal comma, so formatting that follows the locale would give
    // 1,500000 and break the shader. If neither is installed, setlocale returns null and leaves
    // the locale as it was.
    const bool commaLocale = std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr
                             || std::setlocale (LC_ALL, "fr_FR.UTF-8") != nullptr;

    for (const auto& c : cases)
        EXPECT_EQ (ShaderSources::formatFixed (c.value, c.decimals), juce::String (c.text)) << c.value;

    // The locale belongs to the whole process, so it is set back to "C", the one a program starts
    // in, before other tests run. The loop uses EXPECT, which does not return on failure, so this
    // line is still reached.
    std::setlocale (LC_ALL, "C");

    if (! commaLocale)
        std::printf ("note: no comma-decimal locale installed; checked in the C locale only\n");
}
