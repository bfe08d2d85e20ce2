#pragma once

#include "presets/SxPropertySet.h"

#include <juce_core/juce_core.h>

namespace quillet::app
{
/** Reads the settings that a headless render takes from a file: a "VER3" or
    "VER2" settings file or a property-list XML file. The set then holds
    either one layer's own settings (a preset the program saved) or a whole
    layer stack (it has "LayerCount"). */
class RenderPresetReader
{
public:
    /** XML presets are small; larger files are refused before they are read. */
    static constexpr juce::int64 maximumXmlBytes = 16 * 1024 * 1024;

    /** Fills set from the file; a failure's message says why (missing,
        not a settings file, no settings in it). */
    static juce::Result read (const juce::File& file, SxPropertySet& set);

    /** True when the set is a stack dictionary rather than one layer's settings. */
    static bool holdsLayerStack (const SxPropertySet& set);
};
} // namespace quillet::app
