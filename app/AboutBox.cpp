/*
 * Builds the whole panel in its constructor: a rounded background first, then the icon and three
 * text lines on top, each placed by a bounds text relative to the panel. The texts come from the
 * caller; the size and the positions are fixed.
 */
#include "app/AboutBox.h"

#include "ui/SxBoundsText.h"
#include "ui/SxPanelImages.h"

AboutBox::AboutBox (const juce::String& productName, const juce::String& makerName, const juce::String& version)
    : SxInputCloseComponent ("aboutBox"), rounded ("aboutBoxRounded", false, false, false),
      nameLabel ("AboutBoxNameLabel", productName + " Linux"),
      companyLabel ("AboutBoxCompanyLabel", makerName + " Software"),
      versionLabel ("AboutBoxVersionLabel", "Version : " + version)
{
    setSize (400, 197);

    addAndMakeVisible (rounded, -1);
    SxBoundsText::apply (rounded, "0, 0, left + parent.width, top + parent.height");

    icon.setImage (SxPanelImages::applicationIcon(), juce::RectanglePlacement::stretchToFit);
    // Clicks on the icon, as on the labels below, fall through to the panel behind.
    icon.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (icon, -1);
    SxBoundsText::apply (icon, "34, 33, left + 130, top + 130");

    int y = 53;
    for (auto* label : { &nameLabel, &companyLabel, &versionLabel })
    {
        label->setFont (juce::Font (15.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label, -1);
        SxBoundsText::apply (*label, SxBoundsText::format ("174, %d, left + 190, top + 20", { y }));
        // The rows start at 53, 71 and 89: each is 20 high, so neighbours overlap by 2 pixels.
        y += 18;
    }
}
