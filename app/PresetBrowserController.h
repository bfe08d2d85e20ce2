#pragma once

#include "app/PresetManager.h"
#include "app/PresetLookFlow.h"
#include "app/PresetManagerCallback.h"
#include "ui/SxActivityContainer.h"
#include "ui/SxAlertComponent.h"
#include "ui/SxNamingDialog.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxNamingDialogCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GenericAppComponent;
class Layer;

/** The main window's side of the preset browser: it fills the preset panel
    with the browser, keeps the factory presets in place, and applies,
    saves and deletes presets for the selected effect layer. */
class PresetBrowserController : public PresetManagerCallback,
                                public SxNamingDialogCallback,
                                public SxControlChangedCallback,
                                public juce::MultiTimer
{
public:
    static constexpr int applyTimerId = 300;
    static constexpr int applyDelayMs = 100;
    /** How often a preset chosen during a preview looks whether it has ended. */
    static constexpr int previewWaitMs = 20;
    static constexpr int refreshTimerId = 500;
    static constexpr int saveDialogTimerId = 512;
    static constexpr int afterSaveMs = 400;

    /** Writes the factory presets of every effect that has none, then
        builds the browser inside the main window's preset panel. */
    explicit PresetBrowserController (GenericAppComponent& owner);
    ~PresetBrowserController() override;

    /** Shows the browser, or its up arrow, as the user left it. */
    void restoreOpenState();
    /** Writes every effect's factory presets again, then reloads the list. */
    void rebuildDefaultPresets();
    /** A preview was requested: a delayed apply no longer runs. */
    void cancelPendingApply();

    /** The preset folder of an effect, created private when missing. */
    juce::File folderFor (const Layer& effect) const;
    /** The selected effect's preset folder (the first effect's before one is selected). */
    juce::File currentFolder() const;

    PresetManager& getBrowser() noexcept { return *browser; }
    /** Opens "PresetSaveDialog"; the chosen name is saved. */
    void openSaveDialog();
    /** Saves the selected layer as name, asking first when a preset of that
        name exists. Returns false when the name cannot be used. */
    bool savePreset (const juce::String& name);
    /** The question or alert showing, if any (tests). */
    SxAlertComponent* getShowingAlert() const noexcept { return alert.getComponent(); }
    SxNamingDialog* getShowingSaveDialog() const noexcept { return saveDialog.getComponent(); }
    SxActivityContainer* getLoadingNotice() const noexcept { return loadingNotice.get(); }

    // PresetManagerCallback
    bool isPresetBrowserEnabled() override;
    void presetSelected (const juce::File& preset) override;
    void presetListChanged() override;
    void randomizeSelectedLayer() override;
    void effectSegmentSelected (int index) override;
    juce::StringArray getEffectGroupNames() override;
    juce::StringArray getEffectNames() override;
    void applicationSelected (const juce::String&) override {}
    void effectSelected (int index, int flags) override;
    void presetListShown (bool) override {}
    void savePresetRequested() override { openSaveDialog(); }
    void deletePreset (const juce::File& preset) override;
    bool isEditingAllowed() override;
    juce::StringArray loadFavourites() override;
    void saveFavourites (const juce::StringArray& names) override;
    juce::Image presetLookFor (const juce::File& preset, int side, bool urgent) override;

    /** A preview showed: a new photo or crop gets new looks in the strip. */
    void previewCompleted();
    /** "Show presets on my photo" changed. */
    void presetsOnPhotoChanged();
    PresetLookFlow& getLooks() noexcept { return *looks; }

    // SxNamingDialogCallback
    void nameChosen (const juce::String& name, SxNamingDialog* dialog) override;
    // SxControlChangedCallback: the replace question was answered.
    void controlChanged (juce::Component* control) override;

    void timerCallback (int timerId) override;

private:
    void applyPreset (const juce::File& preset);
    void writePreset (const juce::String& name);
    void showAlert (const juce::String& name, const juce::String& title, const juce::String& message);
    void hideLoadingNotice();

    GenericAppComponent& owner;
    std::unique_ptr<PresetManager> browser;
    std::unique_ptr<PresetLookFlow> looks;
    std::unique_ptr<SxActivityContainer> loadingNotice;
    juce::Component::SafePointer<SxAlertComponent> alert;
    juce::Component::SafePointer<SxNamingDialog> saveDialog;
    juce::File pendingPreset;
    juce::String pendingName;
};
