/*
 * Tries a file as a settings file first and as property-list XML second, and reports failure as
 * text; a separate key test then tells a layer stack from one layer's settings.
 */
#include "app/RenderPresetReader.h"

#include "layers/LayerKeys.h"
#include "presets/SxSettingsFile.h"
#include "presets/Utf8Text.h"

namespace quillet::app
{
juce::Result RenderPresetReader::read (const juce::File& file, SxPropertySet& set)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("no such file");

    switch (SxSettingsFile::read (file, set))
    {
        case SxSettingsFile::Format::unreadable:
            return juce::Result::fail ("the file cannot be read");

        case SxSettingsFile::Format::ver3:
        case SxSettingsFile::Format::ver2:
            break;

        case SxSettingsFile::Format::other:
        {
            // Only the XML path has this limit, and a file of exactly 16777216 bytes still passes.
            if (file.getSize() > maximumXmlBytes)
                return juce::Result::fail ("not a settings file");
            // Decoded through our own reader: the framework's walks past the end
            // of malformed UTF-8.
            juce::MemoryBlock bytes;
            if (! file.loadFileAsData (bytes)
                || ! set.fromPlistText (Utf8Text::fromBytes (static_cast<const char*> (bytes.getData()), bytes.getSize())))
                return juce::Result::fail ("not a settings file (neither VER3, VER2 nor a property list)");
            break;
        }
    }

    // Parsing can succeed and still yield nothing, so both paths end in this check.
    if (set.size() == 0)
        return juce::Result::fail ("the file holds no settings");

    return juce::Result::ok();
}

bool RenderPresetReader::holdsLayerStack (const SxPropertySet& set)
{
    return set.containsKey (LayerKeys::layerCount);
}
} // namespace quillet::app
