#pragma once

#include <juce_core/juce_core.h>

class SxPropertySet;
class SxImageRgbaBytes;

/** The files of an effect's preset folder: listing in the order the browser
    shows, the favourites text, and saving and deleting presets. Presets are
    files only; nothing here is cached. */
class PresetStore
{
public:
    static constexpr const char* presetExtension = ".pre";
    static constexpr const char* layerPresetExtension = ".prel";
    static constexpr const char* thumbnailExtension = ".jpg";
    /** Files of this size / 1024 and more get the "Loading Preset" notice. */
    static constexpr juce::int64 loadingNoticeKilobytes = 5000;
    static constexpr int maximumNameLength = 20;
    static constexpr const char* nameCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- ";

    /** The data folder + "EffectPresets/" + presetFolderName, both levels
        created private (0700) when missing. */
    static juce::File effectFolder (const juce::File& applicationDataFolder, const juce::String& presetFolderName);

    /** Natural order ignoring case: runs of digits compare as numbers (of
        any length), everything else character by character. */
    static int compareNatural (const juce::String& a, const juce::String& b);
    /** The ".pre" and ".prel" files directly in folder, in natural order of
        their names; empty when the folder does not exist. */
    static juce::Array<juce::File> listPresets (const juce::File& folder);
    /** The ".jpg" files directly in folder, in the same order. */
    static juce::Array<juce::File> listThumbnails (const juce::File& folder);
    static bool isPresetFile (const juce::File& file);

    // Favourites as kept in the settings text "a;b;".
    /** Trimmed; each name ends at a ";" (runs of ";" are one separator);
        text after the last ";" is dropped. */
    static juce::StringArray parseFavourites (const juce::String& text);
    static juce::String joinFavourites (const juce::StringArray& names);
    /** Appends name, or removes every occurrence of it when it is there. */
    static void toggleFavourite (juce::StringArray& names, const juce::String& name);

    /** True for a name that may become a file name: 1 to 20 characters of
        letters, digits, '_', '-' and space, not blank. */
    static bool isValidName (const juce::String& name);
    /** The existing ".pre" or else ".prel" of that name, if any. */
    static juce::File existingPreset (const juce::File& folder, const juce::String& name);

    /** Writes name + ".pre" (VER3 with a thumbnail of thumbnailSource) beside
        the target and renames it into place; only then removes the ".prel"
        and ".jpg" of that name. On failure nothing is removed. */
    static juce::Result savePreset (const juce::File& folder, const juce::String& name, const SxPropertySet& set,
                                    const SxImageRgbaBytes* thumbnailSource);

    /** Deletes a ".pre" or ".prel" file lying directly in folder, then the
        ".jpg" files of its name. False (nothing deleted) for any other file
        or when the delete fails. */
    static bool deletePreset (const juce::File& folder, const juce::File& preset);

    /** Large files are applied after a notice. */
    static bool needsLoadingNotice (juce::int64 fileSize) { return fileSize / 1024 >= loadingNoticeKilobytes; }
};
