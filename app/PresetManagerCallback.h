#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the preset browser asks of the main window (in this order the ten
    operations every browser owner answers, then the store's operations). */
class PresetManagerCallback
{
public:
    virtual ~PresetManagerCallback() = default;

    virtual bool isPresetBrowserEnabled() = 0;
    virtual void presetSelected (const juce::File& preset) = 0;
    virtual void presetListChanged() = 0;
    virtual void randomizeSelectedLayer() = 0;
    virtual void effectSegmentSelected (int index) = 0;
    virtual juce::StringArray getEffectGroupNames() = 0;
    virtual juce::StringArray getEffectNames() = 0;
    virtual void applicationSelected (const juce::String& name) = 0;
    virtual void effectSelected (int index, int flags) = 0;
    virtual void presetListShown (bool shown) = 0;

    /** "addPresetButton": the naming dialog for a new preset. */
    virtual void savePresetRequested() = 0;
    /** A thumbnail's delete button. */
    virtual void deletePreset (const juce::File& preset) = 0;
    /** Favourite and delete buttons act only while editing is allowed. */
    virtual bool isEditingAllowed() = 0;
    virtual juce::StringArray loadFavourites() = 0;
    virtual void saveFavourites (const juce::StringArray& names) = 0;
    /** The preset's look on the open photo (see PresetImageListCallback). */
    virtual juce::Image presetLookFor (const juce::File&, int /*side*/, bool /*urgent*/) { return {}; }
};
