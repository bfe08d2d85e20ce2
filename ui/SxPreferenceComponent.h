#pragma once

#include "ui/SxColorPickerCallback.h"
#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"

#include <memory>

class SxCheckbox;
class SxColorComponent;
class SxLabelColorPicker;
class SxLabelledImageButton;
class SxRoundRectangleButton;

/** What the preferences panel asks of the main component. */
class SxPreferenceHost
{
public:
    virtual ~SxPreferenceHost() = default;

    /** Slide the panel away and delete it. */
    virtual void closePreferences() = 0;
    /** Whether the factory presets can be written again here; the button
        is hidden otherwise. */
    virtual bool canRebuildDefaultPresets() const { return true; }
    /** Write the factory presets again, leaving the user's own alone. */
    virtual void rebuildDefaultPresets() = 0;
    /** Show or hide tooltips, as "showToolTips" now says. */
    virtual void setToolTipsShown (bool shown) = 0;
    /** Show each preset on the open photo, or the stored pictures, as
        "showPresetsOnPhoto" now says. */
    virtual void setPresetsOnPhotoShown (bool) {}
    /** Save next to the loaded photo (true) or in the last save folder. */
    virtual void setUseImageLocation (bool useImageLocation) = 0;
};

/** The preferences: where saved pictures go, tooltips, the background
    colour of the picture view, and rebuilding the factory presets. Each
    change is written to the settings at once. */
class SxPreferenceComponent : public SxComponent,
                              public juce::Button::Listener,
                              public SxControlChangedCallback,
                              public SxColorPickerCallback
{
public:
    SxPreferenceComponent (juce::PropertiesFile& settings, SxPreferenceHost& host);
    ~SxPreferenceComponent() override;

    /** Shows the settings' current values. */
    void updateFromModel() override;

    void buttonClicked (juce::Button*) override;
    void controlChanged (juce::Component*) override;
    void colorChanged (SxColorPicker*, uint32_t colorWord) override;

    SxCheckbox& getUseImageLocationBox() noexcept { return *useImageLocationBox; }
    SxCheckbox& getUseSaveLocationBox() noexcept { return *useSaveLocationBox; }
    SxCheckbox& getShowTooltipsBox() noexcept { return *showTooltipsBox; }
    SxCheckbox& getPresetsOnPhotoBox() noexcept { return *presetsOnPhotoBox; }
    SxLabelColorPicker& getBackgroundChip() noexcept { return *backgroundChip; }
    juce::Button& getRebuildButton() noexcept;
    juce::Button& getDoneButton() noexcept;

    static constexpr int defaultWidth = 300;
    static constexpr int defaultHeight = 220;

private:
    void chooseSaveLocation (bool useImageLocation);

    juce::PropertiesFile& settings;
    SxPreferenceHost& host;
    std::unique_ptr<SxColorComponent> background;
    std::unique_ptr<juce::Label> saveInfoLabel;
    std::unique_ptr<SxCheckbox> useImageLocationBox, useSaveLocationBox, showTooltipsBox, presetsOnPhotoBox;
    std::unique_ptr<SxLabelColorPicker> backgroundChip;
    std::unique_ptr<SxLabelledImageButton> rebuildButton;
    std::unique_ptr<SxRoundRectangleButton> doneButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPreferenceComponent)
};
