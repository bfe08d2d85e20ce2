/*
 * Lays a label over a button and ties its edges to the button's size, so it follows every resize.
 * The button only displays the label; the caller owns it and must keep it alive.
 */
#include "ui/SxButtonCaption.h"

#include "ui/SxBoundsText.h"

std::unique_ptr<juce::Label> createButtonCaption (juce::Button& owner, const juce::String& caption)
{
    if (caption.isEmpty())
        return {};

    auto label = std::make_unique<juce::Label> (owner.getName() + "label", caption);
    label->setFont (juce::Font (12.0f));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);
    owner.addAndMakeVisible (*label, -1);
    SxBoundsText::apply (*label, "0, 0, left + parent.width, top + parent.height");
    return label;
}
