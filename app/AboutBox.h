#pragma once

#include "ui/SxInputCloseComponent.h"
#include "ui/SxRoundedComponent.h"

/** "aboutBox": the program's icon, name, maker and version on a rounded
    panel; it closes itself on the first click outside it. Create it with
    new and add it to the main component; it deletes itself. */
class AboutBox : public SxInputCloseComponent
{
public:
    AboutBox (const juce::String& productName, const juce::String& makerName, const juce::String& version);

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getCompanyLabel() noexcept { return companyLabel; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }

    /** Where it sits in the main component: centred over the picture. */
    static constexpr const char* boundsText =
        "((effectControlComponent.left) / 2) - 200, ((presetControlComponent.top) / 2) - 98, left + 400, top + 197";

private:
    SxRoundedComponent rounded;
    juce::ImageComponent icon;
    juce::Label nameLabel, companyLabel, versionLabel;
};
