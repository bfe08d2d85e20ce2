#pragma once

#include "ui/SxLabel.h"
#include "ui/SxSlider.h"

/** A value slider with a caption above it, or beside it when inline. */
class SxLabelSlider : public SxSlider
{
public:
    SxLabelSlider (const juce::String& name, juce::Component* popupParent,
                   const juce::String& caption, bool inlineCaption);

    SxLabel& getCaptionLabel() noexcept { return captionLabel; }

private:
    SxLabel captionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelSlider)
};
