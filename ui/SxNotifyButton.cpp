/*
 * Adds a small badge with a digit on top of a menu button. The badge is a child added hidden, and
 * setCount() alone decides whether it shows.
 */
#include "ui/SxNotifyButton.h"

#include "ui/SxBoundsText.h"
#include "ui/SxControlImages.h"

SxNotifyButton::SxNotifyButton (const juce::String& name)
    : SxMainMenuButton (name), badge ("notifyBadge"), numberLabel ("numberLabel", "0")
{
    badge.setImage (SxControlImages::badge(), juce::RectanglePlacement::stretchToFit);
    // Clicks on the badge and its number pass through to the button.
    badge.setInterceptsMouseClicks (false, false);
    addChildComponent (badge, -1);
    SxBoundsText::apply (badge, "parent.width - 16, parent.height - 16, left + 16, top + 16");

    numberLabel.setFont (juce::Font (13.0f));
    numberLabel.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    numberLabel.setJustificationType (juce::Justification::centred);
    numberLabel.setMinimumHorizontalScale (0.65f);
    numberLabel.setBorderSize ({});
    numberLabel.setInterceptsMouseClicks (false, false);
    badge.addAndMakeVisible (numberLabel, -1);
    SxBoundsText::apply (numberLabel, "0, 0, left + parent.width, top + parent.height");
}

void SxNotifyButton::setCount (int n)
{
    // For example, 12 shows as 9, and -3 becomes 0 and hides the badge.
    count = juce::jlimit (0, 9, n);
    numberLabel.setText (juce::String (count), juce::dontSendNotification);
    badge.setVisible (count > 0);
}
