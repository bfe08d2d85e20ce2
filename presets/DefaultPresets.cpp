/*
 * Holds the factory looks as tables of ready-made text and turns them into preset and picture
 * files. A look names a group of base strengths and carries its own effect values; valuesOf merges
 * both into one array that runs parallel to keys, and presetBytes writes the two side by side.
 * files pairs each preset with its compiled-in picture, and write puts the pairs on disk through
 * writeBesideAndRename. The tables are constant, so the functions share no changing state and need
 * no order of calls.
 */
#include "presets/DefaultPresets.h"

#include "platform/AppFolders.h"
#include "presets/SxSettingsFile.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include <array>

namespace
{
    // The stored texts are written as they are, never through a float: a
    // float of 0.7 would come back as "0.699999988079071".
    constexpr std::array<const char*, 31> keys {
        "layerName", "layerOpacity", "visible", "grungeFileName", "snowFileName", "strength", "rainFade",
        "textureStrength", "saturationStrength", "brightnessStrength", "contrastStrength", "spotlightStrength",
        "vingetteColorRed", "vingetteColorGreen", "vingetteColorBlue", "vingetteColorAlpha", "vingetteColorStrength",
        "preSharpen", "preSharpenSize", "colorizeEdges", "strokeWidth", "strokeLength", "sharpen", "sharpenSize",
        "brightenLight", "postSharpen", "postSharpenSize", "saturation", "contrast", "smoothing", "strokeStyle"
    };

    /** The base layer's eight strengths, one group per look family. */
    struct BaseGroup
    {
        char name;
        const char* strength;
        const char* rainFade;
        const char* textureStrength;
        const char* saturationStrength;
        const char* brightnessStrength;
        const char* contrastStrength;
        const char* spotlightStrength;
        const char* vingetteColorStrength;
    };

    constexpr BaseGroup groups[] {
        { 'A', "0.59501", "0.636736", "0.285562", "0.597669", "0.503533", "0.537746", "0.688702", "0.379692" },
        { 'B', "0.957153", "0.847234", "0.300531", "0.579681", "0.810463", "0.356414", "0.258326", "0.263791" },
        { 'C', "0.728726", "0.710712", "0.301187", "0.823857", "0.794441", "0.554177", "0.529546", "0.587676" },
        { 'D', "0.642828", "0.813049", "0.231752", "0.970139", "0.782915", "0.376673", "0.973316", "0.736482" },
        { 'E', "0.695679", "0.547771", "0.385573", "0.906798", "0.50993", "0.480031", "0.567718", "0.462572" },
    };

    /** One look: its name, group and the effect's fourteen values in key order. */
    struct Look
    {
        const char* name;
        char group;
        // Entry i belongs to keys[17 + i]: entry 0 is preSharpen, entry 4 is strokeLength and
        // entry 13 is strokeStyle.
        std::array<const char*, 14> effectValues;
    };

    // The row order is tied to the pictures: thumbnailBytes uses the same index into
    // DefaultPresetThumbnails::all, so moving a row here without its picture would give the look a
    // wrong one.
    constexpr Look looks[] {
        { "01 Quillet", 'A', { "0.7", "0", "0", "0", "0.51", "0.32", "0.77", "0.54", "1", "0.25", "0.87", "0.66", "0.68", "0" } },
        { "02 Quillet", 'A', { "0.33", "0", "0", "0", "0.38", "0.58", "0", "0.91", "0.1", "0.25", "1", "0", "0", "0" } },
        { "03 Quillet", 'A', { "0.33", "0", "0", "0", "0.38", "0.58", "0", "0", "0.1", "0.25", "1", "0", "0.76", "0" } },
        { "04 Quillet", 'A', { "0.5", "0", "0", "0", "0.34", "0.4", "0.77", "0.7", "0.7", "0.25", "0.87", "0.4", "0.68", "0" } },
        { "05 Colorize Medium", 'B', { "0.2", "0", "1", "0", "0.4", "0.25", "0.25", "0.26", "0.65", "0.25", "0.25", "0.25", "0.25", "0" } },
        { "06 Colorize Abstract", 'B', { "0.46", "2", "0.8", "0", "0.8", "0.25", "0.25", "0.68", "0.65", "0.25", "0.72", "0.25", "0.76", "0" } },
        { "07 Colorize Glow", 'B', { "0.58", "2", "1", "0", "0.49", "0.25", "0.25", "0.26", "0.65", "0.25", "0.25", "0.25", "0.25", "0" } },
        { "08 Colorize Sharp", 'B', { "0.36", "0", "0.58", "0", "0.4", "0.25", "0.25", "0.5", "0.2", "0.25", "0.5", "0.5", "0.25", "0" } },
        { "09 Colorize Soft", 'A', { "0.32", "1", "0.34", "0", "0.44", "0.2", "0.77", "0.4", "0.45", "0.25", "0.68", "0.1", "0.24", "0" } },
        { "10 Quillet", 'A', { "0.5", "0", "0", "0", "0.35", "0.2", "0.77", "0.5", "1", "0.25", "0.68", "0.1", "0.82", "0" } },
        { "11 Smooth Detail", 'A', { "0.33", "0", "0", "0", "0.38", "0.58", "0", "0.1", "0.51", "0.25", "1", "0", "0.76", "0" } },
        { "12 Bright Detail", 'A', { "0.8", "0", "0", "0", "0.25", "0.37", "0", "0.36", "0.47", "0.25", "1", "0.25", "0.23", "0" } },
        { "13 Long Lines", 'A', { "1", "0", "0", "0", "1", "0.13", "0.81", "0.61", "0.41", "0.25", "1", "0.5", "0", "0" } },
        { "14 Long Bright", 'C', { "1", "0", "0", "0", "0.7", "0.82", "0.25", "1", "0.91", "0.25", "0.49", "0", "0.32", "0" } },
        { "15 Dreamy", 'D', { "0.25", "0", "0.25", "0", "0.5", "0.25", "0.25", "0.125", "0.25", "0.25", "0.25", "0.25", "0.25", "0" } },
        { "16 Ethereal", 'A', { "0", "2", "0", "0", "0.77", "0.13", "0.81", "0", "0.41", "0.25", "1", "0.1", "0", "0" } },
        { "17 Ethereal Color", 'A', { "0", "0", "0.66", "0", "0.77", "0.13", "0.81", "0.57", "0.41", "0.25", "1", "0", "0", "0" } },
        { "18 Dark Lines", 'E', { "0.2", "0", "0", "0", "0.26", "0.8", "0.25", "0.5", "0.42", "0.25", "0.9", "0.2", "0.45", "1" } },
        { "19 Dark Detail", 'E', { "0.4", "1", "0", "0", "0.4", "0.5", "0.25", "0.2", "0.6", "0.25", "0.9", "0.4", "0.17", "1" } },
        { "20 Dark Colorize", 'E', { "0.61", "2", "0.41", "0", "0.25", "0.8", "0.25", "0.5", "0.42", "0.25", "0.9", "0.2", "0.45", "1" } },
        { "21 Dark Colorize", 'B', { "0.48", "2", "0.9", "0", "0.06", "0.25", "0.25", "0.53", "0.65", "0.25", "0.6", "0.25", "0.2", "1" } },
        { "22 Glow Soft", 'B', { "0", "2", "0.9", "0", "0.18", "0.25", "0.25", "0.26", "0.65", "0.25", "0.25", "0.25", "0.25", "0" } },
        { "23 Glow Detail", 'B', { "0", "2", "0.9", "0", "0.06", "0.25", "0.25", "0.26", "0.65", "0.25", "0.25", "0.25", "0.2", "0" } },
        { "24 Colorize Detail", 'B', { "0", "0", "1", "0", "0.18", "0.25", "0.25", "0.26", "0.65", "0.25", "0.25", "0.55", "0.25", "0" } },
        { "25 Light Detail", 'B', { "0", "2", "0", "0", "0.18", "0.25", "0.25", "0.24", "0.65", "0.25", "0.7", "0.4", "0.25", "0" } },
        { "26 Sharp Detail", 'B', { "0", "0", "0", "0", "0.07", "0.25", "0.25", "0.74", "0.65", "0.25", "0.67", "0.55", "0.18", "0" } },
        { "27 Very Detailed", 'B', { "0.1", "0", "0", "0", "0.14", "0.25", "0.25", "0.26", "0.65", "0.25", "0.3", "0.54", "0.25", "0" } },
    };

    // The index checks below test against count and then read looks directly, so a differing table
    // length would read past the end or hide looks.
    static_assert (std::size (looks) == DefaultPresets::count);

    // Searches in table order. An unknown name stops a debug build at the assertion and otherwise
    // gives the first group, A. The reference is into the constant table and stays valid.
    const BaseGroup& groupNamed (char name)
    {
        for (const auto& g : groups)
            if (g.name == name)
                return g;
        jassertfalse;
        return groups[0];
    }

    // Builds the texts for keys, index for index. Only pointers to string literals are copied, so
    // the array stays usable after the function returns. For "18 Dark Lines", group E puts
    // "0.695679" at index 5 (strength), and the look's own last value "1" lands at index 30
    // (strokeStyle).
    std::array<const char*, 31> valuesOf (const Look& look)
    {
        const auto& g = groupNamed (look.group);
        // These 17 entries fill indices 0 to 16 in the order of keys; the rest start as null
        // pointers. A new key before preSharpen needs its value here and a higher start index in
        // the loop below.
        std::array<const char*, 31> values {
            "", "1", "1", "cloud-01", "1", g.strength, g.rainFade, g.textureStrength, g.saturationStrength,
            g.brightnessStrength, g.contrastStrength, g.spotlightStrength, "0", "0", "0", "255", g.vingetteColorStrength
        };
        // 17 + 14 gives exactly 31, so no null pointer is left for the strlen in appendText.
        for (size_t i = 0; i < look.effectValues.size(); ++i)
            values[17 + i] = look.effectValues[i];
        return values;
    }

    void appendText (juce::MemoryOutputStream& out, const char* text)
    {
        // The extra byte is the terminating zero, which separates one text from the next: "0.7"
        // takes four bytes and an empty text takes one.
        out.write (text, strlen (text) + 1);
    }
} // namespace

juce::String DefaultPresets::name (int index)
{
    return juce::isPositiveAndBelow (index, count) ? juce::String (looks[index].name) : juce::String();
}

juce::MemoryBlock DefaultPresets::presetBytes (int index)
{
    if (! juce::isPositiveAndBelow (index, count))
        return {};
    juce::MemoryOutputStream out;
    out.writeInt (SxSettingsFile::magicVer2);
    // writeInt stores the lowest byte first, so 31 goes out as 1F 00 00 00.
    out.writeInt ((int) keys.size());
    const auto values = valuesOf (looks[index]);
    for (size_t i = 0; i < keys.size(); ++i)
    {
        appendText (out, keys[i]);
        appendText (out, values[i]);
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock DefaultPresets::thumbnailBytes (int index)
{
    if (! juce::isPositiveAndBelow (index, count))
        return {};
    const auto& blob = DefaultPresetThumbnails::all[index];
    // The block copies the compiled-in bytes, so the caller may keep or change it.
    return { blob.data, blob.size };
}

std::vector<DefaultPresets::File> DefaultPresets::files()
{
    std::vector<File> result;
    for (int i = 0; i < count; ++i)
    {
        // Picture and preset share a base name, which is how PresetStore::deletePreset finds the
        // pictures of a preset.
        result.push_back ({ name (i) + ".jpg", thumbnailBytes (i) });
        result.push_back ({ name (i) + ".pre", presetBytes (i) });
    }
    return result;
}

// Goes on after a failure, so an empty result means that all 54 files are in place. A file already
// there under a factory name is replaced.
juce::StringArray DefaultPresets::write (const juce::File& folder)
{
    juce::StringArray failed;
    // The outcome is not looked at here: if there is no folder afterwards, the directory check in
    // writeBesideAndRename fails for each file and all 54 names are returned.
    quillet::platform::createPrivateFolder (folder);
    for (const auto& file : files())
        if (! writeBesideAndRename (folder.getChildFile (file.fileName), file.bytes))
            failed.add (file.fileName);
    return failed;
}

bool DefaultPresets::writeBesideAndRename (const juce::File& target, const juce::MemoryBlock& bytes)
{
    if (! target.getParentDirectory().isDirectory())
        return false;
    // Beside the target, so the rename stays on one file system and the old
    // file is only replaced by a complete new one.
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + ".part");
    if (! temporary.replaceWithData (bytes.getData(), bytes.getSize()))
    {
        temporary.deleteFile();
        return false;
    }
    // On POSIX systems rename replaces an existing target in one step, so a reader sees either the
    // old file or the complete new one. It returns 0 on success.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return false;
    }
    return true;
}
