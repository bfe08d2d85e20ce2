#pragma once

#include "ui/SxColorComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The enlarged thumbnail shown while the mouse rests on a preset: its name
    above its picture on dark grey, 300 x 300. It takes no clicks, so the
    strip under it stays usable. */
class PresetImageButtonHoverOverComponent : public SxColorComponent
{
public:
    static constexpr int side = 300;

    PresetImageButtonHoverOverComponent (const juce::String& presetName, const juce::Image& picture);

    const juce::Label& getNameLabel() const noexcept { return nameLabel; }
    const juce::ImageComponent& getPicture() const noexcept { return pictureComponent; }

private:
    juce::Label nameLabel { "presetHoverOverLabel" };
    juce::ImageComponent pictureComponent { "presetHoverOverImage" };
};
