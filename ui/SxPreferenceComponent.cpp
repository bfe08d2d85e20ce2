/*
 * Builds the preferences panel and ties its controls to the settings file and the host. The
 * constructor creates and places the controls, then updateFromModel() fills them from the
 * settings. After that, changes flow the other way: checkboxes arrive in controlChanged() and the
 * colour chip in colorChanged(), which write the settings, and the checkbox paths also tell the
 * host. Buttons store nothing and just call the host. Settings and host are held by reference, so
 * both must outlive the panel.
 */
#include "ui/SxPreferenceComponent.h"

#include "ui/PreferenceKeys.h"
#include "ui/SxBoundsText.h"
#include "ui/SxCheckbox.h"
#include "ui/SxColorComponent.h"
#include "ui/SxColorWord.h"
#include "ui/SxLabelColorPicker.h"
#include "ui/SxLabelledImageButton.h"
#include "ui/SxPanelImages.h"
#include "ui/SxRoundRectangleButton.h"

namespace keys = quillet::ui::preferenceKeys;

namespace
{
// A missing entry reads as 0. Clamping here matters because updateFromModel() casts the result to
// uint8, which would turn 300 into 44 instead of 255.
int colourByte (juce::PropertiesFile& settings, const char* key)
{
    return juce::jlimit (0, 255, settings.getIntValue (key, 0));
}
} // namespace

SxPreferenceComponent::SxPreferenceComponent (juce::PropertiesFile& s, SxPreferenceHost& h)
    : SxComponent ("preferenceDialog"), settings (s), host (h)
{
    // Sized first, because the bounds texts below refer to parent.width and parent.height: at 300
    // x 220 the background runs from (4, 0) to (296, 216).
    setSize (defaultWidth, defaultHeight);

    background = std::make_unique<SxColorComponent> ("");
    background->setColour (0x414141FFu);
    addAndMakeVisible (*background, -1);
    SxBoundsText::apply (*background, "4, 0, left + parent.width - 8, top + parent.height - 4");

    saveInfoLabel = std::make_unique<juce::Label> ("SxPreferenceComponentLabel", "Save Info:");
    saveInfoLabel->setFont (juce::Font (12.0f));
    saveInfoLabel->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    addAndMakeVisible (*saveInfoLabel, -1);
    SxBoundsText::apply (*saveInfoLabel, "5, 30, left + 190, top + 23");

    // Passes this as the callback, so a change in any of the four boxes arrives in
    // controlChanged().
    auto makeBox = [this] (const char* name, const char* caption, juce::Rectangle<int> bounds)
    {
        auto box = std::make_unique<SxCheckbox> (name, caption, this);
        addAndMakeVisible (*box, -1);
        box->setBounds (bounds);
        return box;
    };
    // The two boxes end where the colour chip's caption begins, so that the
    // caption shows whole.
    useImageLocationBox = makeBox ("useImageLocationCheckbox", "Use Image Location", { 25, 55, 140, 15 });
    useSaveLocationBox = makeBox ("useSaveLocationCheckbox", "Last Saved Location", { 25, 73, 140, 15 });
    showTooltipsBox = makeBox ("showTooltips", "Show Tooltips", { 25, 100, 180, 15 });
    presetsOnPhotoBox = makeBox ("showPresetsOnPhoto", "Show presets on my photo", { 25, 118, 180, 15 });

    backgroundChip = std::make_unique<SxLabelColorPicker> ("backgroundColorChip", "Background Color", this, false, true);
    addAndMakeVisible (*backgroundChip, -1);
    SxBoundsText::apply (*backgroundChip, "165, 52, left + 130, top + 35");

    const auto rebuildImage = SxPanelImages::wideButton (180, 24);
    rebuildButton = std::make_unique<SxLabelledImageButton> ("rebuildButton", rebuildImage, "rebuildLabel",
                                                             "Rebuild Default Presets");
    rebuildButton->setTooltip ("Click to rebuild the default presets, will not overwrite custom ones.");
    addAndMakeVisible (*rebuildButton, -1);
    // Centres the button by its own width: left is 150 - 90 = 60 and top is 220 - 72 = 148.
    SxBoundsText::apply (*rebuildButton, "(parent.width / 2) - (width / 2), parent.height - 72, left + "
                                             + juce::String (rebuildImage.getWidth()) + ", top + "
                                             + juce::String (rebuildImage.getHeight()));
    rebuildButton->addListener (this);
    // Hidden rather than left out, so getRebuildButton() and the destructor can rely on it. The
    // host is asked only here, once per panel.
    rebuildButton->setVisible (host.canRebuildDefaultPresets());

    doneButton = SxRoundRectangleButton::makeOkButton ("savePreferenceDoneButton", "Done");
    addAndMakeVisible (*doneButton, -1);
    SxBoundsText::apply (*doneButton, "(parent.width / 2) - (width / 2), parent.height - 33, left + 92, top + 23");
    doneButton->addListener (this);

    // Must come after the four boxes and the chip exist, since it sets them all.
    updateFromModel();
}

// Defined here, where the child classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete its object.
SxPreferenceComponent::~SxPreferenceComponent()
{
    rebuildButton->removeListener (this);
    doneButton->removeListener (this);
}

// These two getters also need the complete classes, to convert them to juce::Button.
juce::Button& SxPreferenceComponent::getRebuildButton() noexcept { return *rebuildButton; }
juce::Button& SxPreferenceComponent::getDoneButton() noexcept { return *doneButton; }

void SxPreferenceComponent::updateFromModel()
{
    // One stored flag drives both boxes, so exactly one is checked after loading; without an entry
    // it is the image location.
    const bool useImageLocation = settings.getBoolValue (keys::useImageLocation, true);
    useImageLocationBox->setChecked (useImageLocation);
    useSaveLocationBox->setChecked (! useImageLocation);
    showTooltipsBox->setChecked (settings.getBoolValue (keys::showToolTips, true));
    presetsOnPhotoBox->setChecked (settings.getBoolValue (keys::showPresetsOnPhoto, true));

    const auto colour = juce::Colour ((juce::uint8) colourByte (settings, keys::backgroundRed),
                                      (juce::uint8) colourByte (settings, keys::backgroundGreen),
                                      (juce::uint8) colourByte (settings, keys::backgroundBlue),
                                      (juce::uint8) colourByte (settings, keys::backgroundAlpha));
    backgroundChip->getPicker().setColorWord (SxColorWord::fromColour (colour));
}

void SxPreferenceComponent::chooseSaveLocation (bool useImageLocation)
{
    // The pair always shows exactly one choice: a click on the box already
    // checked leaves it checked instead of toggling both off.
    useImageLocationBox->setChecked (useImageLocation);
    useSaveLocationBox->setChecked (! useImageLocation);
    // The setting is written before the host is told, so a host that reads it back sees the new
    // choice.
    settings.setValue (keys::useImageLocation, useImageLocation);
    host.setUseImageLocation (useImageLocation);
}

void SxPreferenceComponent::controlChanged (juce::Component* control)
{
    if (control == useImageLocationBox.get())
        chooseSaveLocation (true);
    else if (control == useSaveLocationBox.get())
        chooseSaveLocation (false);
    else if (control == showTooltipsBox.get())
    {
        // Unlike the pair above, this box's own state is the new value.
        const bool shown = showTooltipsBox->isChecked();
        settings.setValue (keys::showToolTips, shown);
        host.setToolTipsShown (shown);
    }
    else if (control == presetsOnPhotoBox.get())
    {
        const bool shown = presetsOnPhotoBox->isChecked();
        settings.setValue (keys::showPresetsOnPhoto, shown);
        host.setPresetsOnPhotoShown (shown);
    }
}

void SxPreferenceComponent::colorChanged (SxColorPicker*, uint32_t colorWord)
{
    const auto colour = SxColorWord::toColour (colorWord);
    // The word 0xD4C34FFF is stored as red 79, green 195, blue 212 and alpha 255, four entries
    // that updateFromModel() joins again. The host gets no call for a colour.
    settings.setValue (keys::backgroundRed, (int) colour.getRed());
    settings.setValue (keys::backgroundGreen, (int) colour.getGreen());
    settings.setValue (keys::backgroundBlue, (int) colour.getBlue());
    settings.setValue (keys::backgroundAlpha, (int) colour.getAlpha());
}

void SxPreferenceComponent::buttonClicked (juce::Button* button)
{
    // The panel may be deleted as a result of closePreferences(), so nothing here touches a member
    // after it. Matching by name lets a button other than the panel's own close it too, if it has
    // this panel as its listener.
    if (button == doneButton.get() || button->getName() == "cancelPreferenceButton")
        host.closePreferences();
    else if (button == rebuildButton.get())
        host.rebuildDefaultPresets();
}
