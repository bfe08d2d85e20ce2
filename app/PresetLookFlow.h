#pragma once

#include "app/PresetLookRenderer.h"

#include <functional>

class PresetImageList;
class SxImageRgbaBytes;

/** Keeps the preset strip's looks in step with the open photo: a new photo
    or crop (a new preview source) drops the kept looks and asks for new
    ones; with "Show presets on my photo" off, or without a photo, the strip
    shows the stored pictures. */
class PresetLookFlow : private PresetLookRenderer::Listener
{
public:
    /** The current preview source and the count of sources made so far. */
    using SourceQuery = std::function<std::pair<const SxImageRgbaBytes*, int>()>;

    PresetLookFlow (PresetImageList& list, juce::PropertiesFile* settings, SourceQuery query);

    /** The photo may have changed (after a preview): the looks follow. */
    void sourceMaybeChanged();
    /** The preference changed: the strip shows the looks or the stored pictures. */
    void settingChanged();

    bool isOn() const;
    juce::Image lookFor (const juce::File& preset, int side, bool urgent);
    PresetLookRenderer& getRenderer() noexcept { return renderer; }

private:
    void presetLookReady (const juce::File& preset, int side, const juce::Image& look) override;
    void takeSource();

    PresetImageList& list;
    juce::PropertiesFile* settings;
    SourceQuery query;
    PresetLookRenderer renderer { *this };
    int seenGeneration = -1;
};
