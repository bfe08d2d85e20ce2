#include "app/PresetBrowserController.h"

#include "app/AppSettingsKeys.h"
#include "app/GenericAppComponent.h"
#include "app/MainLayout.h"
#include "app/RenderPresetReader.h"
#include "app/RenderScheduler.h"
#include "app/ThreadedActivityWindow.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "platform/AppFolders.h"
#include "presets/PresetStore.h"
#include "presets/SxPropertySet.h"
#include "ui/SxBoundsText.h"

namespace keys = quillet::app::settingsKeys;

PresetBrowserController::PresetBrowserController (GenericAppComponent& mainComponent) : owner (mainComponent)
{
    // Every effect starts with its factory looks; a folder the user has
    // filled (two files or more) is left alone.
    for (const auto* category : owner.getEffectCategories())
        for (auto* effect : category->effects)
            if (const auto folder = folderFor (*effect); ! effect->hasPresets (folder))
                effect->writeDefaultPresets (folder);

    browser = std::make_unique<PresetManager> (*this, owner.getSettings());
    if (auto* layout = owner.getLayout())
    {
        auto& panel = layout->getPresetPanel();
        panel.addAndMakeVisible (*browser);
        SxBoundsText::apply (*browser, "0, 0, left + parent.width, top + parent.height");
    }
    browser->setFolder (currentFolder());
    looks = std::make_unique<PresetLookFlow> (browser->getList(), owner.getSettings(), [this] {
        auto& scheduler = owner.getRenderScheduler();
        return std::make_pair ((const SxImageRgbaBytes*) scheduler.getPreviewSource(), scheduler.getSourceGeneration());
    });
}

juce::Image PresetBrowserController::presetLookFor (const juce::File& preset, int side, bool urgent)
{
    return looks != nullptr ? looks->lookFor (preset, side, urgent) : juce::Image();
}

void PresetBrowserController::previewCompleted()
{
    looks->sourceMaybeChanged();
}

void PresetBrowserController::presetsOnPhotoChanged()
{
    looks->settingChanged();
}

PresetBrowserController::~PresetBrowserController()
{
    // The naming dialog and the replace question report back to this object, so they must not
    // outlive it. Either may have gone already, which is why each pointer is tested.
    hideLoadingNotice();
    if (auto* dialog = saveDialog.getComponent())
        delete dialog;
    if (auto* question = alert.getComponent())
        delete question;
}

juce::File PresetBrowserController::folderFor (const Layer& effect) const
{
    return PresetStore::effectFolder (quillet::platform::applicationDataFolder (owner.getProductName()),
                                      effect.getPresetFolderName());
}

juce::File PresetBrowserController::currentFolder() const
{
    if (const auto* effect = owner.getCurrentEffect())
        return folderFor (*effect);
    // With no current effect, the first effect of the first category that has one supplies the
    // folder; with no effects at all the result is an empty File.
    for (const auto* category : owner.getEffectCategories())
        if (! category->effects.isEmpty())
            return folderFor (*category->effects.getFirst());
    return {};
}

void PresetBrowserController::restoreOpenState()
{
    const auto* settings = owner.getSettings();
    // The browser counts as open when there are no settings or the key was never stored.
    const bool open = settings == nullptr || settings->getBoolValue (keys::presetManagerOpened, true);
    browser->placeShown (open);
}

void PresetBrowserController::rebuildDefaultPresets()
{
    // Unlike the constructor, this writes the defaults into each folder without asking whether it
    // already has presets.
    for (const auto* category : owner.getEffectCategories())
        for (auto* effect : category->effects)
            effect->writeDefaultPresets (folderFor (*effect));
    browser->setFolder (currentFolder());
}

void PresetBrowserController::cancelPendingApply()
{
    // The running timer is the sign that a preset is waiting. Stopping it is enough to drop that
    // preset, since only the timer callback reads pendingPreset.
    if (isTimerRunning (applyTimerId))
    {
        stopTimer (applyTimerId);
        hideLoadingNotice();
    }
}

//==============================================================================
bool PresetBrowserController::isPresetBrowserEnabled()
{
    return owner.isImageLoaded() && ! owner.isInToolMode();
}

bool PresetBrowserController::isEditingAllowed()
{
    return ! owner.isBusyWithModalOperation() && ! owner.isInToolMode()
        && juce::Component::getNumCurrentlyModalComponents() == 0;
}

void PresetBrowserController::presetSelected (const juce::File& preset)
{
    if (owner.isBusyWithModalOperation() || owner.isRenderingFullSize())
        return;
    pendingPreset = preset;
    const bool large = PresetStore::needsLoadingNotice (preset.getSize());
    // A preview that is still drawing reads the layer's settings: the preset
    // waits for it rather than being lost or changing them under it.
    if (! large)
    {
        if (! owner.isRendering())
            return applyPreset (preset);
        startTimer (applyTimerId, previewWaitMs);
        return;
    }

    if (loadingNotice == nullptr)
        loadingNotice = std::make_unique<SxActivityContainer> ("Loading Preset");
    if (auto* view = owner.getDocumentView())
    {
        view->addAndMakeVisible (*loadingNotice);
        loadingNotice->setCentreRelative (0.5f, 0.5f);
        loadingNotice->getIndicator().start();
    }
    startTimer (applyTimerId, applyDelayMs);
}

void PresetBrowserController::applyPreset (const juce::File& preset)
{
    auto* effect = owner.getCurrentEffect();
    if (effect == nullptr)
        return;
    // The reader the headless render uses: VER3, VER2 or a property list;
    // anything else, or a file without settings, changes nothing.
    SxPropertySet set;
    // Both checks work on the local set, so a refused file leaves the effect, the picture and the
    // undo history as they were.
    if (quillet::app::RenderPresetReader::read (preset, set).failed()
        || quillet::app::RenderPresetReader::holdsLayerStack (set))
        return;
    // The settings must be in place before the layers are marked and rendered, and the undo step
    // comes last so that it follows the completed change.
    effect->loadSettings (set, false);
    owner.getLayerManager().markDirtyFrom (effect, false);
    effect->updateControls();
    owner.renderNow();
    owner.pushUndo();
}

void PresetBrowserController::hideLoadingNotice()
{
    if (loadingNotice == nullptr)
        return;
    // The notice is stopped and taken out of its parent before it is destroyed; resetting the
    // pointer lets the next large preset make a new one.
    loadingNotice->getIndicator().stop();
    if (auto* parent = loadingNotice->getParentComponent())
        parent->removeChildComponent (loadingNotice.get());
    loadingNotice.reset();
}

void PresetBrowserController::presetListChanged()
{
    browser->rebuild();
}

void PresetBrowserController::randomizeSelectedLayer()
{
    auto* effect = owner.getCurrentEffect();
    if (effect == nullptr || ! isPresetBrowserEnabled() || owner.isRendering())
        return;
    // From here the steps and their order match applyPreset(), with random values in place of a
    // file's settings.
    effect->randomize();
    owner.getLayerManager().markDirtyFrom (effect, false);
    effect->updateControls();
    owner.renderNow();
    owner.pushUndo();
}

void PresetBrowserController::effectSegmentSelected (int index)
{
    owner.selectEffect (index, true);
    owner.pushUndo();
    // This has to follow selectEffect(), because currentFolder() asks the owner for the effect now
    // selected.
    browser->setFolder (currentFolder());
}

juce::StringArray PresetBrowserController::getEffectGroupNames()
{
    juce::StringArray names;
    for (const auto* category : owner.getEffectCategories())
        names.add (category->name);
    return names;
}

juce::StringArray PresetBrowserController::getEffectNames()
{
    juce::StringArray names;
    // An index of -1 is raised to 0, so the first category's names are listed when none is
    // selected. If there is no category, the list stays empty.
    if (const auto* category = owner.getEffectCategories()[juce::jmax (0, owner.getSelectedCategoryIndex())])
        for (const auto* effect : category->effects)
            names.add (effect->getTypeName());
    return names;
}

void PresetBrowserController::effectSelected (int index, int)
{
    effectSegmentSelected (index);
}

//==============================================================================
juce::StringArray PresetBrowserController::loadFavourites()
{
    const auto* settings = owner.getSettings();
    return PresetStore::parseFavourites (settings != nullptr ? settings->getValue (keys::presetFavString) : juce::String());
}

void PresetBrowserController::saveFavourites (const juce::StringArray& names)
{
    if (auto* settings = owner.getSettings())
    {
        settings->setValue (keys::presetFavString, PresetStore::joinFavourites (names));
        settings->saveIfNeeded();
    }
}

void PresetBrowserController::deletePreset (const juce::File& preset)
{
    if (! isEditingAllowed() || ! PresetStore::deletePreset (currentFolder(), preset))
        return;
    auto favourites = loadFavourites();
    // Favourites are kept by name without the file extension, so the deleted preset's entry is
    // removed in that form; otherwise it would remain in the stored list.
    favourites.removeString (preset.getFileNameWithoutExtension());
    saveFavourites (favourites);
    browser->rebuild();
}

//==============================================================================
void PresetBrowserController::openSaveDialog()
{
    if (saveDialog != nullptr || owner.getCurrentEffect() == nullptr)
        return;
    auto* dialog = new SxNamingDialog ("PresetSaveDialog", this, "Save Preset");
    dialog->setNameRules (PresetStore::maximumNameLength, PresetStore::nameCharacters);
    // The pointer is set before show(), so a second request meanwhile finds the dialog and
    // returns. If it cannot be shown, it is deleted here.
    saveDialog = dialog;
    if (! dialog->show())
        delete dialog;
}

void PresetBrowserController::nameChosen (const juce::String& name, SxNamingDialog*)
{
    savePreset (name);
}

// Answers false only when the name is not valid or there is no effect. True does not mean that a
// file was written: the user may still be facing the replace question, or the write may have
// failed and raised an alert.
bool PresetBrowserController::savePreset (const juce::String& name)
{
    // The dialog filters what can be typed; the name becomes a file name,
    // so it is checked here as well.
    if (! PresetStore::isValidName (name) || owner.getCurrentEffect() == nullptr)
        return false;
    if (PresetStore::existingPreset (currentFolder(), name) == juce::File())
    {
        writePreset (name);
        return true;
    }
    // The answer arrives later in controlChanged(), which knows only the alert, so the name is
    // kept here for it.
    pendingName = name;
    auto* question = SxAlertComponent::makeQuestion (
        "replacePresetAlert", "Replace Preset?",
        "You already have a preset named \"" + name + "\". Would you like to replace it?", this);
    alert = question;
    if (! question->show())
        delete question;
    return true;
}

void PresetBrowserController::controlChanged (juce::Component* control)
{
    auto* question = dynamic_cast<SxAlertComponent*> (control);
    // The name is compared as well as the type, so that no other alert's answer can overwrite a
    // preset.
    if (question == nullptr || question->getName() != "replacePresetAlert")
        return;
    // Accepting writes under the kept name; declining brings the naming dialog back after a short
    // delay, so that another name can be given.
    if (question->wasAccepted())
        writePreset (pendingName);
    else
        startTimer (saveDialogTimerId, afterSaveMs);
}

void PresetBrowserController::writePreset (const juce::String& name)
{
    auto* effect = owner.getCurrentEffect();
    if (effect == nullptr)
        return;
    SxPropertySet set;
    // The settings are collected before the worker starts, so it does not read the effect while
    // writing.
    effect->saveSettings (set, false, 0);

    // The thumbnail is made and written away from the message thread; the
    // panel holds the window meanwhile, so no render touches the result.
    struct SavePresetActivityWindow : public ThreadedActivityWindow
    {
        SavePresetActivityWindow (GenericAppComponent& component, const juce::File& folderToUse, const juce::String& nameToUse,
                                  const SxPropertySet& settingsToSave)
            : ThreadedActivityWindow ("Saving Preset...", 10000, *component.getDocumentView(), component),
              folder (folderToUse), name (nameToUse), settings (settingsToSave), result (component.getCurrentResult())
        {
        }
        void run() override { saved = PresetStore::savePreset (folder, name, settings, result); }
        const juce::File folder;
        const juce::String name;
        // Only a reference, so the caller's set must outlive the window. It does: it is declared
        // before the window, and runWindow() has returned before either goes.
        const SxPropertySet& settings;
        SxImageRgbaBytes* result;
        // Starts as a failure, so a run that ends before savePreset() answers is reported as an
        // error and not as a saved preset.
        juce::Result saved = juce::Result::fail ("The preset was not written.");
    };
    juce::Result saved = juce::Result::ok();
    // The activity window needs a document view to sit on, and its constructor dereferences it;
    // without one the preset is written directly on the calling thread.
    if (owner.getDocumentView() != nullptr)
    {
        SavePresetActivityWindow window (owner, currentFolder(), name, set);
        window.runWindow();
        saved = window.saved;
    }
    else
        saved = PresetStore::savePreset (currentFolder(), name, set, owner.getCurrentResult());
    if (saved.failed())
        return showAlert ("savePresetAlert", "Cannot Save Preset", saved.getErrorMessage());
    startTimer (refreshTimerId, afterSaveMs);
}

void PresetBrowserController::showAlert (const juce::String& name, const juce::String& title, const juce::String& message)
{
    // No listener is given, so closing this alert does not come back through controlChanged().
    auto* shown = new SxAlertComponent (name, title, message, nullptr);
    alert = shown;
    if (! shown->show())
        delete shown;
}

void PresetBrowserController::timerCallback (int timerId)
{
    stopTimer (timerId);
    if (timerId == applyTimerId)
    {
        if (owner.isRendering() && ! owner.isRenderingFullSize() && pendingPreset != juce::File())
        {
            startTimer (applyTimerId, previewWaitMs);
            return;
        }
        hideLoadingNotice();
        if (! owner.isRenderingFullSize() && ! owner.isBusyWithModalOperation() && pendingPreset != juce::File())
            applyPreset (pendingPreset);
    }
    else if (timerId == refreshTimerId)
        browser->rebuild();
    else if (timerId == saveDialogTimerId)
        openSaveDialog();
}
