/*
 * Converts a layer's sub-layers to and from entries in a key-value set. Each sub-layer saves into
 * a set of its own, which becomes XML text stored beside its class name; reading creates the
 * object from that name and loads the text into it. Writer and reader must be given the same
 * layerNumber, or their keys do not match.
 */
#include "layers/LayerDictionary.h"

#include "layers/Layer.h"
#include "layers/LayerKeys.h"
#include "layers/LayerRegistry.h"
#include "presets/SxPropertySet.h"
#include "presets/XmlText.h"

juce::String LayerDictionary::toEffectText (const SxPropertySet& set)
{
    auto xml = set.toPlistXml();
    if (xml == nullptr)
        return {};

    xml->setTagName (LayerKeys::effectXmlRoot);
    return XmlText::toOneLineDocument (*xml);
}

bool LayerDictionary::fromEffectText (const juce::String& text, SxPropertySet& set)
{
    // The root's name is not checked: older stacks may carry another one.
    return set.fromPlistText (text);
}

bool LayerDictionary::writeSubLayers (SxPropertySet& set, const Layer& layer, const juce::String& layerNumber)
{
    bool allWritten = true;
    set.setInt (LayerKeys::subLayerCountKey (layerNumber), layer.subLayers.size());

    for (int j = 0; j < layer.subLayers.size(); ++j)
    {
        const auto* subLayer = layer.subLayers.getUnchecked (j);
        SxPropertySet subSet;
        subLayer->saveSettings (subSet, false, j);

        const auto text = toEffectText (subSet);
        allWritten = allWritten && text.isNotEmpty();
        // Stored even when the text came out empty, so the numbering matches the count;
        // readSubLayers then skips that entry.
        set.setText (LayerKeys::subLayerClassNameKey (layerNumber, j), subLayer->getClassName());
        set.setText (LayerKeys::subLayerEffectDictionaryKey (layerNumber, j), text);
    }
    return allWritten;
}

void LayerDictionary::readSubLayers (const SxPropertySet& set, Layer& layer, const juce::String& layerNumber)
{
    const int count = readBoundedCount (set, LayerKeys::subLayerCountKey (layerNumber));

    for (int j = 0; j < count; ++j)
    {
        const auto dictionaryKey = LayerKeys::subLayerEffectDictionaryKey (layerNumber, j);
        SxPropertySet subSet;
        if (! set.containsKey (dictionaryKey) || ! fromEffectText (set.getValue (dictionaryKey), subSet))
            continue;

        auto subLayer = LayerRegistry::createLayer (set.getValue (LayerKeys::subLayerClassNameKey (layerNumber, j)));
        if (subLayer == nullptr)
            continue;

        subLayer->parent = &layer;
        // Manager and callback are set before loadSettings, so they are already in place for the
        // modules it calls.
        subLayer->manager = layer.manager;
        subLayer->callback = layer.callback;
        subLayer->loadSettings (subSet, false);
        subLayer->setSelected (false);
        subLayer->setDirty (true);
        layer.addSubLayer (std::move (subLayer));
    }
}

int LayerDictionary::readBoundedCount (const SxPropertySet& set, const juce::String& key)
{
    // A missing key gives 0, a stored -3 becomes 0, and 1000 in a set of 5 entries becomes 5,
    // which bounds the loop in readSubLayers.
    return juce::jlimit (0, set.size(), set.getIntValue (key, 0));
}
