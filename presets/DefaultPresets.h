#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

/** The pictures of the factory looks, compiled in from presets/factory/
    (generated source, one block per look in look order). */
namespace DefaultPresetThumbnails
{
struct Blob
{
    const unsigned char* data;
    size_t size;
};
extern const Blob all[27];
} // namespace DefaultPresetThumbnails

/** The 27 factory looks of the line-art effect: each a VER2 settings file
    holding the 31 stored texts of the look and a 200 x 200 JPEG picture. */
class DefaultPresets
{
public:
    static constexpr int count = 27;

    struct File
    {
        juce::String fileName;
        juce::MemoryBlock bytes;
    };

    /** "01 Quillet" ... "27 Very Detailed"; empty outside the range. */
    static juce::String name (int index);
    /** The ".pre" file: magic "VER2", count 31, the keys and texts. */
    static juce::MemoryBlock presetBytes (int index);
    /** The ".jpg" picture. */
    static juce::MemoryBlock thumbnailBytes (int index);
    /** All 54 files in order: "01 Quillet.jpg", "01 Quillet.pre", ... */
    static std::vector<File> files();

    /** Writes the 54 files into folder (created, private, when missing).
        Each file is written beside its target and renamed over it, so a
        file that cannot be replaced stays as it was; the others are still
        written. Returns the names that could not be written. */
    static juce::StringArray write (const juce::File& folder);

    /** Writes bytes under a temporary name beside target and renames it
        over target; false (target untouched) on any failure. */
    static bool writeBesideAndRename (const juce::File& target, const juce::MemoryBlock& bytes);
};
