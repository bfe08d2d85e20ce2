/*
 * Keeps presets as plain files in one folder per effect and finds, names, saves and deletes them
 * there. The folder calls read the disk afresh, so no list is cached between them. Listings share
 * the natural order of compareNatural, in which digit runs count as numbers and case is ignored.
 * Favourites are handled apart from the files, as a list of names joined into one text.
 */
#include "presets/PresetStore.h"

#include "platform/AppFolders.h"
#include "presets/SxSettingsFile.h"

#include <algorithm>

namespace
{
    // Accepts ASCII digits only, each one byte long in UTF-8, so the address differences in
    // compareDigitRuns are digit counts.
    bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

    /** Compares two runs of digits as numbers without converting them, so
        that no length overflows: leading zeros dropped, then the longer run
        is larger, then digit by digit. */
    int compareDigitRuns (juce::String::CharPointerType& a, juce::String::CharPointerType& b)
    {
        // Stops before the last digit, so "000" still leaves "0".
        while (*a == '0' && isDigit (a[1]))
            ++a;
        while (*b == '0' && isDigit (b[1]))
            ++b;
        auto endA = a, endB = b;
        while (isDigit (*endA))
            ++endA;
        while (isDigit (*endB))
            ++endB;
        const auto lengthA = endA.getAddress() - a.getAddress();
        const auto lengthB = endB.getAddress() - b.getAddress();
        int result = lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
        for (; result == 0 && a != endA; ++a, ++b)
            if (*a != *b)
                result = *a < *b ? -1 : 1;
        // Both pointers leave past their runs, which lets compareNatural go on after equal numbers
        // such as "007" and "7".
        a = endA;
        b = endB;
        return result;
    }

    juce::Array<juce::File> listSorted (const juce::File& folder, const juce::String& pattern)
    {
        if (! folder.isDirectory())
            return {};
        auto files = folder.findChildFiles (juce::File::findFiles, false, pattern);
        // Names such as "a7" and "A007" compare as equal; the stable sort leaves them in the order
        // they were found.
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
            return PresetStore::compareNatural (a.getFileName(), b.getFileName()) < 0;
        });
        return files;
    }
} // namespace

juce::File PresetStore::effectFolder (const juce::File& applicationDataFolder, const juce::String& presetFolderName)
{
    const auto root = applicationDataFolder.getChildFile ("EffectPresets");
    const auto folder = root.getChildFile (presetFolderName);
    // The parent comes first, since the effect's folder lies inside it.
    quillet::platform::createPrivateFolder (root);
    quillet::platform::createPrivateFolder (folder);
    return folder;
}

// Puts "Look 2" before "Look 10": the letters match, then the run "2" is shorter than "10".
int PresetStore::compareNatural (const juce::String& first, const juce::String& second)
{
    auto a = first.getCharPointer();
    auto b = second.getCharPointer();
    for (;;)
    {
        if (isDigit (*a) && isDigit (*b))
        {
            if (const int c = compareDigitRuns (a, b); c != 0)
                return c;
            continue;
        }
        const auto ca = juce::CharacterFunctions::toLowerCase (*a);
        const auto cb = juce::CharacterFunctions::toLowerCase (*b);
        // The terminating 0 is below any other character, so a name sorts before a longer one that
        // begins with it.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
        ++a;
        ++b;
    }
}

juce::Array<juce::File> PresetStore::listPresets (const juce::File& folder)
{
    // "*.pre*" as the folder listing has always matched; only the two preset
    // kinds are kept, so a stray ".pre.bak" is not offered.
    auto files = listSorted (folder, "*.pre*");
    files.removeIf ([] (const juce::File& f) { return ! isPresetFile (f); });
    return files;
}

juce::Array<juce::File> PresetStore::listThumbnails (const juce::File& folder)
{
    return listSorted (folder, "*.jpg");
}

bool PresetStore::isPresetFile (const juce::File& file)
{
    const auto extension = file.getFileExtension();
    return extension == presetExtension || extension == layerPresetExtension;
}

// A name counts only when a ';' follows it, as joinFavourites writes, and a run of ';' after a
// name counts as one: "A;B;;C" gives A and B.
juce::StringArray PresetStore::parseFavourites (const juce::String& text)
{
    juce::StringArray names;
    auto rest = text.trim();
    for (int separator = rest.indexOfChar (';'); separator >= 0; separator = rest.indexOfChar (';'))
    {
        names.add (rest.substring (0, separator));
        int next = separator;
        while (next < rest.length() && rest[next] == ';')
            ++next;
        rest = rest.substring (next);
    }
    return names;
}

juce::String PresetStore::joinFavourites (const juce::StringArray& names)
{
    juce::String text;
    for (const auto& name : names)
        text << name << ";";
    return text;
}

void PresetStore::toggleFavourite (juce::StringArray& names, const juce::String& name)
{
    if (names.contains (name))
        names.removeString (name);
    else
        names.add (name);
}

bool PresetStore::isValidName (const juce::String& name)
{
    // A name of spaces alone is refused, but outer spaces of other names are kept and count
    // towards the length.
    return name.trim().isNotEmpty() && name.length() <= maximumNameLength
        && name.containsOnly (nameCharacters);
}

juce::File PresetStore::existingPreset (const juce::File& folder, const juce::String& name)
{
    // When both kinds exist under one name, presetExtension wins; an empty File means that neither
    // exists.
    for (const char* extension : { presetExtension, layerPresetExtension })
        if (const auto file = folder.getChildFile (name + extension); file.existsAsFile())
            return file;
    return {};
}

juce::Result PresetStore::savePreset (const juce::File& folder, const juce::String& name, const SxPropertySet& set,
                                      const SxImageRgbaBytes* thumbnailSource)
{
    if (! isValidName (name))
        return juce::Result::fail ("\"" + name + "\" cannot be used as a preset name.");
    if (! folder.isDirectory())
        return juce::Result::fail ("The preset folder " + folder.getFullPathName() + " does not exist.");
    // Written first; the files it replaces go only once it is in place.
    if (! SxSettingsFile::write (folder.getChildFile (name + presetExtension), set, thumbnailSource))
        return juce::Result::fail ("The preset could not be written to " + folder.getFullPathName() + ".");
    // Clears the other preset kind and the separate picture of the same name, which would
    // otherwise stay beside the new preset. A failed deletion does not change the result.
    folder.getChildFile (name + layerPresetExtension).deleteFile();
    folder.getChildFile (name + thumbnailExtension).deleteFile();
    return juce::Result::ok();
}

bool PresetStore::deletePreset (const juce::File& folder, const juce::File& preset)
{
    // The checks run before the deletion, so only a preset file directly inside folder can be
    // removed. If deleting it fails, its pictures stay.
    if (preset.getParentDirectory() != folder || ! isPresetFile (preset) || ! preset.existsAsFile()
        || ! preset.deleteFile())
        return false;
    const auto name = preset.getFileNameWithoutExtension();
    for (const auto& picture : listThumbnails (folder))
        if (picture.getFileNameWithoutExtension() == name)
            picture.deleteFile();
    return true;
}
