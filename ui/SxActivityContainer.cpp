/*
 * Stacks a background image, a caption and a spinner into a panel sized from the bitmap, and
 * starts the spinner during construction. Children are added back to front, so the background has
 * to come first.
 */
#include "ui/SxActivityContainer.h"

#include "ui/SxBoundsText.h"
#include "ui/SxPanelImages.h"

SxActivityContainer::SxActivityContainer (const juce::String& title)
    : SxComponent ("SxActivityContainer"), titleLabel ("SxActivityContainerTitleLabel", title)
{
    const auto image = SxPanelImages::activityBackground();
    setSize (image.getWidth() / 2, image.getHeight() / 2);

    background.setImage (image, juce::RectanglePlacement::stretchToFit);
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background, -1);
    SxBoundsText::apply (background, "0, 0, left + parent.width, top + parent.height");

    titleLabel.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setInterceptsMouseClicks (false, false);
    // The bounds text below reads the label's own width and height, so they are set beforehand. In
    // a panel 400 px wide the label runs from 50 to 350.
    titleLabel.setSize (300, 23);
    addAndMakeVisible (titleLabel, -1);
    SxBoundsText::apply (titleLabel, "(parent.width * 0.5) - (width / 2), (parent.height * 0.8) - (height / 2), left + 300, top + 23");

    addAndMakeVisible (indicator, -1);
    indicator.setBounds (65, 15, 100, 100);
    indicator.start();
}

void SxActivityContainer::setTitle (const juce::String& title)
{
    titleLabel.setText (title, juce::dontSendNotification);
}
