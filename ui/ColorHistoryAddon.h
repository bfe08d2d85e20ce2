#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** The recently used colours of the colour pickers, newest first, as colour
    words (bits 0-7 alpha, 8-15 red, 16-23 green, 24-31 blue).

    The main component carries the list (it derives from this class); the
    pickers find it through the modal host. The list is kept in a settings
    file of its own, "Color History.plist" in the program's data folder, and
    can also be written into and read from any property set (projects carry
    it). Counts and components read from either are clamped into range. */
class ColorHistoryAddon
{
public:
    /** Two rows of the colour selector's swatches. */
    static constexpr int maximumColors = 16;

    struct Keys
    {
        static constexpr const char* totalColors = "totalColors";
        // In the history file, with the index appended ("red0", "green0"...).
        static constexpr const char* fileRed = "red";
        static constexpr const char* fileGreen = "green";
        static constexpr const char* fileBlue = "blue";
        static constexpr const char* fileAlpha = "alpha";
        // In other property sets ("ColorRed0"...).
        static constexpr const char* setRed = "ColorRed";
        static constexpr const char* setGreen = "ColorGreen";
        static constexpr const char* setBlue = "ColorBlue";
        static constexpr const char* setAlpha = "ColorAlpha";
    };

    ColorHistoryAddon() = default;
    virtual ~ColorHistoryAddon() = default;

    int getNumHistoryColors() const noexcept { return (int) colors.size(); }
    /** The colour at index, or 0 outside the list. */
    uint32_t getHistoryColor (int index) const noexcept;
    const std::vector<uint32_t>& getHistoryColors() const noexcept { return colors; }

    /** Puts the colour first; an equal colour further down moves up rather
        than appearing twice, and the oldest falls off a full list. */
    void addColorToHistory (uint32_t colorWord);
    /** Replaces the colour at index; nothing happens outside the list. */
    void setHistoryColor (int index, uint32_t colorWord);
    void clearColorHistory() noexcept { colors.clear(); }

    /** "Color History.plist" in the program's data folder. */
    static juce::File getColorHistoryFile();
    /** Replaces the list with the file's; false (list emptied) without a
        readable file. */
    bool loadColorHistory();
    bool loadColorHistory (const juce::File& file);
    /** Writes the list to the file; false when it cannot be written. */
    bool saveColorHistory() const;
    bool saveColorHistory (const juce::File& file) const;

    /** Called after the user's changes (add, set); the main component keeps
        its file up to date here. Loading and clearing do not call it. */
    virtual void colorHistoryChanged() {}

    /** Writes "totalColors" and "ColorRed" + i ... into the set. */
    void writeColorHistory (juce::PropertySet& set) const;
    /** Clears the list and reads it back from the set. */
    void readColorHistory (const juce::PropertySet& set);

private:
    struct KeyNames
    {
        const char* red;
        const char* green;
        const char* blue;
        const char* alpha;
    };
    static constexpr KeyNames fileKeys { Keys::fileRed, Keys::fileGreen, Keys::fileBlue, Keys::fileAlpha };
    static constexpr KeyNames setKeys { Keys::setRed, Keys::setGreen, Keys::setBlue, Keys::setAlpha };

    void write (juce::PropertySet& set, const KeyNames& keys) const;
    void read (const juce::PropertySet& set, const KeyNames& keys);

    std::vector<uint32_t> colors;
};
