#pragma once

#include <juce_core/juce_core.h>

/** The keys of a layer's own dictionary and of the stack dictionary. These
    texts are stored in projects, presets and undo states: never change them.
    Numbers are appended in decimal without leading zeros, directly after the
    key text. */
namespace LayerKeys
{
// A layer's own keys (Layer::saveSettings / loadSettings).
inline constexpr const char* layerName = "layerName";
inline constexpr const char* layerOpacity = "layerOpacity";
inline constexpr const char* visible = "visible";
inline constexpr const char* compositeMode = "compositeMode";

// The stack dictionary (LayerManager::saveStack / restoreStack).
inline constexpr const char* layerCount = "LayerCount";
inline constexpr const char* selectedLayer = "SelectedLayer";
inline constexpr const char* className = "ClassName";
inline constexpr const char* effectDictionary = "EffectDictionary";
inline constexpr const char* subLayerCount = "SubLayerCount";
inline constexpr const char* subLayerClassName = "SubLayerClassName";
inline constexpr const char* subLayerEffectDictionary = "SubLayerEffectDictionary";
inline constexpr const char* subLayerSeparator = "Sub";

/** Root element name of a layer dictionary stored as XML text. */
inline constexpr const char* effectXmlRoot = "Effect";

/** "ClassName" + n. */
inline juce::String classNameKey (int layerNumber) { return className + juce::String (layerNumber); }
/** "EffectDictionary" + n. */
inline juce::String effectDictionaryKey (int layerNumber) { return effectDictionary + juce::String (layerNumber); }

/* Sub-layer keys. layerNumber is the text after the key's stem: the layer
   number in a stack dictionary, empty inside one layer's own dictionary. */

/** "SubLayerCount" + layerNumber. */
inline juce::String subLayerCountKey (const juce::String& layerNumber) { return subLayerCount + layerNumber; }
/** "SubLayerClassName" + layerNumber + "Sub" + j. */
inline juce::String subLayerClassNameKey (const juce::String& layerNumber, int subIndex)
{
    return subLayerClassName + layerNumber + subLayerSeparator + juce::String (subIndex);
}
/** "SubLayerEffectDictionary" + layerNumber + "Sub" + j. */
inline juce::String subLayerEffectDictionaryKey (const juce::String& layerNumber, int subIndex)
{
    return subLayerEffectDictionary + layerNumber + subLayerSeparator + juce::String (subIndex);
}
} // namespace LayerKeys
