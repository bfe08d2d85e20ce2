/*
 * Combines an image button and a caption label into one toggle. The button spans the whole area
 * and the label ignores the mouse, so a click on the caption reaches the button too.
 */
#include "ui/SxCheckbox.h"

#include "ui/SxBoundsText.h"
#include "ui/SxControlImages.h"

SxCheckbox::SxCheckbox (const juce::String& name, const juce::String& caption, SxControlChangedCallback* changedCallback)
    : SxComponent (name), callback (changedCallback), box (name), captionLabel ("SxPanelComponentTitleLabel", caption)
{
    // Set first, because the caption takes its initial width from it.
    setSize (190, 31);

    addAndMakeVisible (box, -1);
    SxBoundsText::apply (box, "0,0, parent.width, parent.height");
    box.addListener (this);
    setChecked (false);

    captionLabel.setFont (juce::Font (captionFontHeight));
    captionLabel.setColour (juce::Label::textColourId, juce::Colour (240, 240, 240));
    captionLabel.setJustificationType (juce::Justification::centredLeft);
    captionLabel.setInterceptsMouseClicks (false, false);
    captionLabel.setSize (getWidth(), 23);
    addAndMakeVisible (captionLabel, -1);
    // At 190 by 31 the left edge is 32, just past the square box, and the top is 14.5 - 12.75 =
    // 1.75, rounded down to 1.
    SxBoundsText::apply (captionLabel,
                         "parent.height +1, (parent.height/2-1) - (parent.height - "
                             + SxBoundsText::number (captionFontHeight / 2.0f) + ")/2 , parent.width - "
                             + juce::String (SxControlImages::checkbox (false).getWidth()) + ", parent.height");
}

SxCheckbox::~SxCheckbox()
{
    box.removeListener (this);
}

void SxCheckbox::setChecked (bool shouldBeChecked)
{
    checked = shouldBeChecked;
    box.setImage (SxControlImages::checkbox (checked));
}

void SxCheckbox::buttonClicked (juce::Button*)
{
    // The state flips before the callback runs, so the callback reads the new value.
    setChecked (! checked);

    if (callback != nullptr)
        callback->controlChanged (this);
}
