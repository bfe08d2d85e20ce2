#include "ui/ColorHistoryAddon.h"

#include "platform/AppFolders.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>

namespace
{
const char* const applicationFolderName = "Quillet Art";

juce::PropertiesFile::Options historyFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Color History";
    options.filenameSuffix = "plist";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1; // written only when asked
    return options;
}

int component (const juce::PropertySet& set, const juce::String& key)
{
    return juce::jlimit (0, 255, set.getIntValue (key, 0));
}
} // namespace

uint32_t ColorHistoryAddon::getHistoryColor (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) colors.size()) ? colors[(size_t) index] : 0u;
}

void ColorHistoryAddon::addColorToHistory (uint32_t colorWord)
{
    colors.erase (std::remove (colors.begin(), colors.end(), colorWord), colors.end());
    colors.insert (colors.begin(), colorWord);

    if ((int) colors.size() > maximumColors)
        colors.resize ((size_t) maximumColors);
    colorHistoryChanged();
}

void ColorHistoryAddon::setHistoryColor (int index, uint32_t colorWord)
{
    if (! juce::isPositiveAndBelow (index, (int) colors.size()) || colors[(size_t) index] == colorWord)
        return;
    colors[(size_t) index] = colorWord;
    colorHistoryChanged();
}

juce::File ColorHistoryAddon::getColorHistoryFile()
{
    const auto options = historyFileOptions();
    return quillet::platform::applicationDataFolder (applicationFolderName)
        .getChildFile (options.applicationName + "." + options.filenameSuffix);
}

bool ColorHistoryAddon::loadColorHistory()
{
    return loadColorHistory (getColorHistoryFile());
}

bool ColorHistoryAddon::loadColorHistory (const juce::File& file)
{
    colors.clear();

    if (! file.existsAsFile())
        return false;

    juce::PropertiesFile properties (file, historyFileOptions());

    if (! properties.isValidFile())
        return false;

    read (properties, fileKeys);
    return true;
}

bool ColorHistoryAddon::saveColorHistory() const
{
    return saveColorHistory (getColorHistoryFile());
}

bool ColorHistoryAddon::saveColorHistory (const juce::File& file) const
{
    juce::PropertiesFile properties (file, historyFileOptions());
    properties.clear();
    write (properties, fileKeys);
    return properties.save();
}

void ColorHistoryAddon::writeColorHistory (juce::PropertySet& set) const
{
    write (set, setKeys);
}

void ColorHistoryAddon::readColorHistory (const juce::PropertySet& set)
{
    read (set, setKeys);
}

void ColorHistoryAddon::write (juce::PropertySet& set, const KeyNames& keys) const
{
    set.setValue (Keys::totalColors, (int) colors.size());

    for (size_t i = 0; i < colors.size(); ++i)
    {
        const auto word = colors[i];
        const auto index = juce::String ((int) i);
        set.setValue (keys.red + index, (int) ((word >> 8) & 0xff));
        set.setValue (keys.green + index, (int) ((word >> 16) & 0xff));
        set.setValue (keys.blue + index, (int) ((word >> 24) & 0xff));
        set.setValue (keys.alpha + index, (int) (word & 0xff));
    }
}

void ColorHistoryAddon::read (const juce::PropertySet& set, const KeyNames& keys)
{
    colors.clear();

    // The count comes from a file: it decides how many entries are read, so
    // it is held to what the list can keep.
    const int count = juce::jlimit (0, maximumColors, set.getIntValue (Keys::totalColors, 0));

    for (int i = 0; i < count; ++i)
    {
        const auto index = juce::String (i);
        colors.push_back ((uint32_t) component (set, keys.alpha + index)
                          | ((uint32_t) component (set, keys.red + index) << 8)
                          | ((uint32_t) component (set, keys.green + index) << 16)
                          | ((uint32_t) component (set, keys.blue + index) << 24));
    }
}
