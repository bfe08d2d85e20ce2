#include "ui/SxLabelSlider.h"

#include "ui/SxBoundsText.h"

SxLabelSlider::SxLabelSlider (const juce::String& name, juce::Component* popupParent,
                              const juce::String& caption, bool inlineCaption)
    : SxSlider (name, popupParent), captionLabel ("SxLabelSliderLabel", caption)
{
    SxBoundsText::apply (*this, inlineCaption ? "0, 0, left + parent.width, top + 34"
                                              : "0, 0, left + parent.width, top + 44");

    captionLabel.setFont (juce::Font (12.0f));
    captionLabel.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    captionLabel.setJustificationType (juce::Justification::centredLeft);
    captionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (captionLabel, -1);
    SxBoundsText::apply (captionLabel, inlineCaption ? "0, 5, left + 190, top + 23" : "0, 0, left + 190, top + 23");

    if (inlineCaption)
        SxBoundsText::apply (slider, juce::String (captionLabel.getTextWidth())
                                         + ", 2, left + parent.width - left, top + 34");
    else
        SxBoundsText::apply (slider, "5, 10, left + parent.width - 5, top + 34");

    // The caption is added after the slider; the slider stays on top so that
    // a press on the track is never taken by the caption's area.
    slider.toFront (false);
}
