/*
 * Supplies shader texts by file name and helps to build shader source. The embedded table is
 * unscrambled into a map on first use, and text() then reads from that map. An unreadable or
 * unknown shader is logged and yields empty text instead of stopping the program.
 */
#include "gpu/ShaderSources.h"

#include "gpu/EmbeddedShaderTable.h"
#include "gpu/GLDebugLog.h"
#include "gpu/ShaderScrambler.h"

#include <charconv>
#include <cmath>
#include <map>

namespace
{
/** All embedded shaders, unscrambled once, on first use, for the whole process. */
const std::map<juce::String, juce::String>& unscrambledShaders()
{
    static const std::map<juce::String, juce::String> shaders = []
    {
        std::map<juce::String, juce::String> result;

        // The table has no count: an entry with a null file name ends it.
        for (const EmbeddedShader* entry = embeddedShaders; entry->fileName != nullptr; ++entry)
        {
            if (auto text = ShaderScrambler::unscramble (entry->scrambledText, ShaderScrambler::key()))
                result[entry->fileName] = juce::String::fromUTF8 (text->data(), (int) text->size());
            else
                GLDebugLog::write (juce::String ("embedded shader cannot be read: ") + entry->fileName);
        }

        return result;
    }();
    return shaders;
}
} // namespace

juce::String ShaderSources::text (const juce::String& fileName)
{
    const auto& shaders = unscrambledShaders();
    const auto found = shaders.find (fileName);

    if (found == shaders.end())
    {
        GLDebugLog::write ("no embedded shader named " + fileName);
        return {};
    }

    return found->second;
}

// The prelude goes first because GLSL functions must be declared before use. If the file is
// missing, the prelude alone is returned.
juce::String ShaderSources::fragmentWithPrelude (const juce::String& fileName)
{
    return channelOrderPrelude() + text (fileName);
}

const juce::String& ShaderSources::channelOrderPrelude()
{
    // The two functions undo each other: swizzleOut turns (1, 2, 3, 4) into (4, 1, 2, 3), and
    // swizzleIn turns that back.
    static const juce::String prelude ("mediump vec4 swizzleOut(in mediump vec4 c) { return vec4 (c.a, c.r, c.g, c.b);} "
                                       "mediump vec4 swizzleIn(in mediump vec4 c) { return vec4 (c.g, c.b, c.a, c.r);}");
    return prelude;
}

// Writes a '.' whatever the locale, as GLSL needs: 0.5 with 3 decimals gives "0.500". With 0
// decimals there is no point at all.
juce::String ShaderSources::formatFixed (double value, int decimals)
{
    decimals = juce::jlimit (0, 20, decimals);

    // Infinity and NaN have no GLSL literal, so they become zero.
    if (! std::isfinite (value))
        value = 0.0;

    // Room for the longest case: a sign, 309 digits, the point and 20 decimals make 331
    // characters.
    char buffer[400];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals);

    if (result.ec != std::errc())
        return "0";

    // to_chars writes no terminating null, so the length is passed explicitly.
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}
