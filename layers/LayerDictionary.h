#pragma once

#include <juce_core/juce_core.h>

class Layer;
class SxPropertySet;

/** The stored forms shared by a layer's own dictionary (copyFrom) and the
    stack dictionary (LayerManager): a layer's settings as XML text, its
    sub-layers, and counts read back from stored sets. */
class LayerDictionary
{
public:
    /** The set as a one-line XML document whose root element is "Effect";
        empty when the set cannot be written as XML (an image it holds does
        not fit the stored form). */
    static juce::String toEffectText (const SxPropertySet& set);
    /** Loads text written by toEffectText into set; false (set untouched)
        when it is not well-formed XML. */
    static bool fromEffectText (const juce::String& text, SxPropertySet& set);

    /** Writes the sub-layer count and each sub-layer's class name and
        dictionary (XML text) under the keys numbered by layerNumber (the
        stack's layer number, or empty inside one layer's dictionary). False
        when a sub-layer's dictionary could not be written. */
    static bool writeSubLayers (SxPropertySet& set, const Layer& layer, const juce::String& layerNumber);

    /** Creates the stored sub-layers through the registries and attaches
        them to layer, each loaded, deselected and dirty. Unknown class names
        and missing or unreadable dictionaries are skipped. */
    static void readSubLayers (const SxPropertySet& set, Layer& layer, const juce::String& layerNumber);

    /** The integer under key, at least 0 and at most the number of entries
        the set holds: every counted item needs at least one entry of its
        own, so a larger stored count cannot be true. */
    static int readBoundedCount (const SxPropertySet& set, const juce::String& key);
};
