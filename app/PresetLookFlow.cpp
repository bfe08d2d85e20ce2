/*
 * Chooses between looks rendered on the open photo and the stored pictures, and passes finished
 * looks on to the list. The generation that comes with the source shows whether it changed, so a
 * call with nothing new ends after one query.
 */
#include "app/PresetLookFlow.h"

#include "app/PresetImageList.h"
#include "ui/PreferenceKeys.h"

PresetLookFlow::PresetLookFlow (PresetImageList& imageList, juce::PropertiesFile* userSettings, SourceQuery sourceQuery)
    : list (imageList), settings (userSettings), query (std::move (sourceQuery))
{
}

bool PresetLookFlow::isOn() const
{
    return settings == nullptr || settings->getBoolValue (quillet::ui::preferenceKeys::showPresetsOnPhoto, true);
}

void PresetLookFlow::takeSource()
{
    const auto [source, generation] = query();
    seenGeneration = generation;
    renderer.setSource (isOn() ? source : nullptr);
}

void PresetLookFlow::sourceMaybeChanged()
{
    if (query().second == seenGeneration)
        return;
    // The renderer gets the new source before the list rebuilds, so looks asked for from then on
    // belong to it.
    takeSource();
    // The stored pictures come back until the new looks arrive.
    list.rebuild();
}

void PresetLookFlow::settingChanged()
{
    takeSource();
    list.rebuild();
}

juce::Image PresetLookFlow::lookFor (const juce::File& preset, int side, bool urgent)
{
    return isOn() ? renderer.lookFor (preset, side, urgent) : juce::Image();
}

void PresetLookFlow::presetLookReady (const juce::File& preset, int side, const juce::Image& look)
{
    list.showLook (preset, side, look);
}
