// The main component as command target, menu-bar model and button listener:
// what each command, menu item and tool-bar button does.
#include "app/GenericAppComponent.h"

#include "app/AppCommands.h"
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "app/PresetBrowserController.h"
#include "app/ProductLinks.h"
#include "app/SupportMail.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/tools/SxTool.h"
#include "platform/UrlLauncher.h"
#include "ui/SxAlertComponent.h"

namespace commands = quillet::app::commands;

namespace
{
/** Posted by the get-photo button, so that its click has finished before
    the chooser takes over. */
class CallbackFileChooserStart : public juce::CallbackMessage
{
public:
    explicit CallbackFileChooserStart (GenericAppComponent& target) : component (&target) {}
    void messageCallback() override
    {
        if (component != nullptr)
            component->getPhoto();
    }

private:
    juce::Component::SafePointer<GenericAppComponent> component;
};

// The share popover's entries, in order.
enum ShareEntry
{
    shareSave,
    shareSavePreset,
    shareFollowUs,
    shareNewsletter,
    shareEmailSupport
};
const char* const shareEntryTexts[] = { "Save", "Save Preset", "Follow Us", "Newsletter Signup", "Email Support" };
constexpr int sharePopoverWidth = 280;
constexpr int sharePopoverMaximumHeight = 450;
} // namespace

//==============================================================================
quillet::app::commands::State GenericAppComponent::getCommandState() const
{
    commands::State state;
    state.productName = getProductName();
    state.hostKind = hostKind;
    state.imageLoaded = imageLoaded;
    state.toolMode = toolMode;
    state.pictureShownWithControlsOff = documentView != nullptr && documentView->getImage() != nullptr && ! controlsEnabled;
    state.infoPageKnown = getInfoPageUrl().isNotEmpty();
    state.productsPageKnown = juce::String (quillet::app::productLinks::productsPage).isNotEmpty();
    return state;
}

bool GenericAppComponent::acceptsKeyInput() const
{
    return documentView != nullptr && documentView->getImage() != nullptr
           && juce::Component::getNumCurrentlyModalComponents() == 0;
}

juce::StringArray GenericAppComponent::getMenuBarNames()
{
    return commands::menuNames();
}

juce::PopupMenu GenericAppComponent::buildMenu (const std::vector<std::vector<juce::CommandID>>& groups)
{
    // Commands nobody has registered are left out by the framework; a group
    // left empty that way gets no separator.
    juce::PopupMenu menu;
    for (const auto& group : groups)
    {
        juce::PopupMenu section;
        for (auto id : group)
            section.addCommandItem (commandManager.get(), id);
        if (section.getNumItems() == 0)
            continue;
        if (menu.getNumItems() > 0)
            menu.addSeparator();
        for (juce::PopupMenu::MenuItemIterator items (section); items.next();)
            menu.addItem (juce::PopupMenu::Item (items.getItem()));
    }
    return menu;
}

juce::PopupMenu GenericAppComponent::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    return buildMenu (commands::menuGroups (topLevelMenuIndex));
}

void GenericAppComponent::getAllCommands (juce::Array<juce::CommandID>& ids)
{
    ids.addArray (commands::allIds());
}

void GenericAppComponent::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    commands::describe (commandID, getCommandState(), result);
}

bool GenericAppComponent::perform (const InvocationInfo& info)
{
    // The command manager checks activation for keys and menus only; a
    // direct invocation of an inactive command does nothing either.
    juce::ApplicationCommandInfo described (info.commandID);
    if (! commands::describe (info.commandID, getCommandState(), described))
        return false;
    if ((described.flags & juce::ApplicationCommandInfo::isDisabled) != 0)
        return true;

    switch (info.commandID)
    {
        case commands::savePreset:
            if (presetBrowser != nullptr)
                presetBrowser->openSaveDialog();
            break;
        case commands::savePhoto: saveOrApply(); break;
        case commands::undo: undo(); break;
        case commands::redo: redo(); break;
        case commands::selectAll:
            if (documentView != nullptr && documentView->getImage() != nullptr && currentTool != nullptr
                && currentTool->isActive() && ! isRendering())
                currentTool->keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'));
            break;
        case commands::preferences: openPreferences(); break;
        case commands::getPhoto: getPhoto(); break;
        case commands::print: print(); break;
        case commands::zoomIn:
            if (documentView != nullptr)
                documentView->zoomIn();
            break;
        case commands::zoomOut:
            if (documentView != nullptr)
                documentView->zoomOut();
            break;
        case commands::fitInWindow:
            if (documentView != nullptr)
                documentView->fit (true);
            break;
        case commands::actualSize:
            if (documentView != nullptr)
                documentView->actualSize();
            break;
        case commands::hidePanels:
            // Tab only works on a shown picture; the menu item always does.
            if (info.invocationMethod != InvocationInfo::fromKeyPress || (imageLoaded && acceptsKeyInput()))
                togglePanels();
            break;
        case commands::info: openUrl (getInfoPageUrl()); break;
        case commands::products: openUrl (quillet::app::productLinks::productsPage); break;
        case commands::checkForUpdates: checkForUpdates (true); break;
        case commands::revealPresetFolder: revealPresetFolder(); break;
        case commands::about: showAbout(); break;
        case commands::openProject: showOpenProjectPanel(); break;
        case commands::saveProject: saveProject (false); break;
        case commands::penGesture:
            if (layerManager != nullptr)
            {
                const auto selected = layerManager->getSelectedLayers();
                auto* layer = selected.size() == 1 ? selected.getFirst() : currentEffect;
                if (layer != nullptr)
                    layer->penGesture();
            }
            break;
        default: break; // cut, copy, paste, delete, new project: nothing to do here
    }
    return true;
}

//==============================================================================
void GenericAppComponent::buttonClicked (juce::Button* button)
{
    const auto name = button->getName();

    // A click on a panel that is still moving would start a second move.
    if ((name == "arrowRightButton" || name == "leftArrowButton") && layout != nullptr
        && panelAnimator.isAnimating (&layout->getEffectPanel()))
        return;
    if ((name == "cancelPreferenceButton" || name == "savePreferenceDoneButton") && preferences != nullptr
        && panelAnimator.isAnimating (preferences.get()))
        return;

    if (name == "getPhotoButton")
        (new CallbackFileChooserStart (*this))->post();
    else if (name == "savePhotoButton")
    {
        if (isHostSession())
            saveOrApply();
        else
            showSharePopover();
    }
    else if (name == "cropButton")
        startCrop();
    else if (name == "zoomInButton" || name == "zoomOutButton")
        documentView->buttonClicked (button);
    else if (name == "undoButton")
        undo();
    else if (name == "redoButton")
        redo();
    else if (name == "randomizeButton")
        randomizeEffect();
    else if (name == "infoButton")
        openUrl (getInfoPageUrl());
    else if (name == "productsButton")
        openUrl (quillet::app::productLinks::productsPage);
    else if (name == "newsButton")
        showNews();
    else if (name == "arrowRightButton")
        closeEffectPanel();
    else if (name == "leftArrowButton")
        openEffectPanel();
    else if (name == "cancelPreferenceButton" || name == "savePreferenceDoneButton")
        closePreferences();
    else if (name == "pluginQuitAlertApplyButton" && isHostSession())
        saveOrApply();
    else if (name == "pluginQuitAlertQuitButton" && isHostSession() && quitForHost)
        quitForHost();
}

void GenericAppComponent::buttonStateChanged (juce::Button* button)
{
    // Held down shows the photo, released the result again; only once there
    // is a result to go back to.
    if (button->getName() != "originalButton")
        return;
    const bool down = button->isDown();
    if (down && ! showingOriginal)
    {
        const auto* result = getCurrentResult();
        if (imageLoaded && result != nullptr && result->width > 0 && result->height > 0)
            showOriginal (true);
    }
    else if (! down && showingOriginal)
        showOriginal (false);
}

//==============================================================================
void GenericAppComponent::togglePanels()
{
    if (layout == nullptr)
        return;
    auto* browser = presetBrowser != nullptr ? &presetBrowser->getBrowser() : nullptr;
    if (panelAnimator.isAnimating (&layout->getEffectPanel()) || (browser != nullptr && browser->isSliding()))
        return;

    const bool presetsHidden = browser != nullptr && ! browser->isShown();
    const bool effectHidden = ! layout->isEffectPanelOpen();
    if (presetsHidden || effectHidden)
    {
        if (presetsHidden)
            browser->slideIn();
        if (effectHidden)
            openEffectPanel();
    }
    else
    {
        if (browser != nullptr)
            browser->slideOut();
        closeEffectPanel();
    }
}

void GenericAppComponent::showSharePopover()
{
    if (layout == nullptr || (sharePopover != nullptr && sharePopover->isPopupShowing()))
        return;
    if (sharePopover == nullptr)
    {
        // The list closes after telling; the chosen action runs once it has.
        sharePopoverCallback.chosen = [safe = juce::Component::SafePointer<GenericAppComponent> (this)] (int index) {
            juce::MessageManager::callAsync ([safe, index] {
                if (safe != nullptr)
                    safe->sharePopoverItemChosen (index);
            });
        };
        sharePopover = std::make_unique<SxPopoverComboBox> ("sharePopover", sharePopoverWidth, sharePopoverMaximumHeight, true);
        sharePopover->setCallback (&sharePopoverCallback);
        for (auto* text : shareEntryTexts)
            sharePopover->addItem (text);
    }
    // Entries whose address the maker has not given stay off.
    sharePopover->setItemEnabled (shareEntryTexts[shareFollowUs], getSocialPageUrl().isNotEmpty());
    sharePopover->setItemEnabled (shareEntryTexts[shareEmailSupport], getSupportAddress().isNotEmpty());
    sharePopover->showPopup (&layout->getSaveButton());
}

void GenericAppComponent::sharePopoverItemChosen (int index)
{
    switch (index)
    {
        case shareSave: saveOrApply(); break;
        case shareSavePreset:
            if (presetBrowser != nullptr && imageLoaded)
                presetBrowser->openSaveDialog();
            break;
        case shareFollowUs: openUrl (getSocialPageUrl()); break;
        case shareNewsletter: showNewsletterSignup(); break;
        case shareEmailSupport: emailSupport(); break;
        default: break;
    }
}

void GenericAppComponent::revealPresetFolder()
{
    if (presetBrowser == nullptr)
        return;
    const auto folder = presetBrowser->currentFolder();
    if (quillet::platform::openFolder (folder))
        return;
    auto* alert = new SxAlertComponent ("openFolderAlert", "Cannot Show Folder",
                                        "\"" + folder.getFullPathName() + "\" could not be shown: no file browser answered.", nullptr);
    if (! alert->show())
        delete alert;
}

void GenericAppComponent::emailSupport()
{
    const auto address = getSupportAddress();
    if (address.isNotEmpty())
        openUrl (quillet::app::supportMailAddress (address, getProductName(), juce::SystemStats::getOperatingSystemName()));
}

void GenericAppComponent::randomizeEffect()
{
    if (! imageLoaded || isRendering() || selectedCategory < 0 || selectedCategory >= effectCategories.size())
        return;
    const auto& effects = effectCategories[selectedCategory]->effects;
    if (effects.isEmpty())
        return;
    selectEffect (juce::Random::getSystemRandom().nextInt (effects.size()), false);
    layerManager->randomize();
    layerManager->markAllDirty();
    if (currentEffect != nullptr)
        currentEffect->updateControls();
    renderNow();
    pushUndo();
}
