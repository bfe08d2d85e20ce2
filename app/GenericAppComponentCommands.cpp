// The main component as command target, menu-bar model and button listener:
// what each command, menu item and tool-bar button does.
#include "app/GenericAppComponent.h"

#include "app/AppCommands.h"
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "app/OnlineExtras.h"
#include "app/PresetBrowserController.h"
#include "app/ProductLinks.h"
#include "app/ShareMenu.h"
#include "app/SupportMail.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/tools/SxTool.h"
#include "platform/UrlLauncher.h"
#include "ui/SxAlertComponent.h"

namespace commands = quillet::app::commands;
using quillet::app::ShareMenu;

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
        // The message is delivered later, after the click has returned, and the component may be
        // deleted in between. The safe pointer then reads null and the request is dropped.
        if (component != nullptr)
            component->getPhoto();
    }

private:
    juce::Component::SafePointer<GenericAppComponent> component;
};
} // namespace

//==============================================================================
quillet::app::commands::State GenericAppComponent::getCommandState() const
{
    // A fresh snapshot on each call. getCommandInfo and perform both describe commands from it, so
    // what a menu shows as enabled and what perform lets through rest on the same conditions.
    commands::State state;
    state.productName = getProductName();
    state.hostKind = getHostKind();
    state.imageLoaded = isImageLoaded();
    state.toolMode = isInToolMode();
    state.pictureShownWithControlsOff = documentView != nullptr && documentView->getImage() != nullptr && ! controlsEnabled;
    state.infoPageKnown = getInfoPageUrl().isNotEmpty();
    state.productsPageKnown = juce::String (quillet::app::productLinks::productsPage).isNotEmpty();
    return state;
}

// Keys count only with a picture in the view and no modal component open, so typing into a dialog
// does not drive the tools behind it. keyPressed asks here, and so does the Tab form of
// hidePanels.
bool GenericAppComponent::acceptsKeyInput() const
{
    return documentView != nullptr && documentView->getImage() != nullptr
           && juce::Component::getNumCurrentlyModalComponents() == 0;
}

juce::StringArray GenericAppComponent::getMenuBarNames()
{
    return commands::menuNames();
}

juce::PopupMenu GenericAppComponent::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    return commands::buildMenu (*commandManager, commands::menuGroups (topLevelMenuIndex));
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
    // A false from describe makes perform report the command as not handled. A disabled command is
    // different: nothing runs, yet it is reported as handled.
    if (! commands::describe (info.commandID, getCommandState(), described))
        return false;
    if ((described.flags & juce::ApplicationCommandInfo::isDisabled) == 0 && ! performViewCommand (info.commandID))
        performDocumentCommand (info);
    return true;
}

// The return value says whether the id is one of the four view commands, not whether the zoom
// changed. Without a view it is still true, so perform does not pass the id on to
// performDocumentCommand.
bool GenericAppComponent::performViewCommand (juce::CommandID id)
{
    if (id != commands::zoomIn && id != commands::zoomOut && id != commands::fitInWindow && id != commands::actualSize)
        return false;
    if (documentView == nullptr)
        return true;
    if (id == commands::zoomIn)
        documentView->zoomIn();
    else if (id == commands::zoomOut)
        documentView->zoomOut();
    else if (id == commands::fitInWindow)
        documentView->fit (true);
    else
        documentView->actualSize();
    return true;
}

void GenericAppComponent::performDocumentCommand (const InvocationInfo& info)
{
    // perform has already dropped disabled commands, so a case here tests only what that check
    // does not cover, such as how the command was invoked.
    switch (info.commandID)
    {
        case commands::savePreset: openSavePresetDialog (false); break;
        case commands::savePhoto: saveOrApply(); break;
        case commands::undo: undo(); break;
        case commands::redo: redo(); break;
        case commands::selectAll: selectAllInTool(); break;
        case commands::preferences: openPreferences(); break;
        case commands::getPhoto: getPhoto(); break;
        case commands::print: print(); break;
        case commands::hidePanels:
            // Tab only works on a shown picture; the menu item always does.
            if (info.invocationMethod != InvocationInfo::fromKeyPress || (isImageLoaded() && acceptsKeyInput()))
                togglePanels();
            break;
        case commands::info: openUrl (getInfoPageUrl()); break;
        case commands::products: openUrl (quillet::app::productLinks::productsPage); break;
        case commands::checkForUpdates: checkForUpdates (true); break;
        case commands::revealPresetFolder: revealPresetFolder(); break;
        case commands::about: showAbout(); break;
        case commands::openProject: showOpenProjectPanel(); break;
        case commands::saveProject: saveProject (false); break;
        case commands::penGesture: penGesture(); break;
        default: break; // cut, copy, paste, delete, new project: nothing to do here
    }
}

// With onlyWithImage set, a loaded picture is a precondition. The menu command passes false and
// opens the dialog regardless; the share list passes true.
void GenericAppComponent::openSavePresetDialog (bool onlyWithImage)
{
    if (presetBrowser != nullptr && (isImageLoaded() || ! onlyWithImage))
        presetBrowser->openSaveDialog();
}

// The tool has no separate select-all call here: the method plays a command+A key press into it.
// As in keyPressed, the tool gets no key while a render is running.
void GenericAppComponent::selectAllInTool()
{
    auto* tool = tools.getCurrentTool();
    if (documentView != nullptr && documentView->getImage() != nullptr && tool != nullptr && tool->isActive()
        && ! isRendering())
        tool->keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'));
}

void GenericAppComponent::penGesture()
{
    if (layerManager == nullptr)
        return;
    // Exactly one selected layer receives the gesture itself. With none or several selected it
    // goes to the current effect, and if there is none either, nothing happens.
    const auto selected = layerManager->getSelectedLayers();
    if (auto* layer = selected.size() == 1 ? selected.getFirst() : getCurrentEffect())
        layer->penGesture();
}

//==============================================================================
void GenericAppComponent::buttonClicked (juce::Button* button)
{
    // Buttons are told apart by component name, here and in the two methods below. Renaming a
    // button where it is created cuts it off from its action without a compile error.
    const auto name = button->getName();
    // A click on a panel that is still moving would start a second move.
    if (((name == "arrowRightButton" || name == "leftArrowButton") && panels->isEffectPanelMoving())
        || ((name == "cancelPreferenceButton" || name == "savePreferenceDoneButton") && panels->arePreferencesMoving()))
        return;
    // The tool-bar names are tried first and the rest go to the panel buttons; a name in neither
    // list is ignored.
    if (! toolBarButtonClicked (*button))
        panelButtonClicked (name);
}

bool GenericAppComponent::toolBarButtonClicked (juce::Button& button)
{
    // The save button depends on the session: with a host it calls saveOrApply at once, otherwise
    // it opens the share list, whose save entry leads to the same call.
    const auto name = button.getName();
    // post() hands the message to JUCE's queue, which holds a reference and frees it after
    // delivery, so nothing is kept or deleted here.
    if (name == "getPhotoButton")
        (new CallbackFileChooserStart (*this))->post();
    else if (name == "savePhotoButton")
        isHostSession() ? saveOrApply() : showSharePopover();
    else if (name == "cropButton")
        startCrop();
    else if (name == "zoomInButton" || name == "zoomOutButton")
        documentView->buttonClicked (&button);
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
    else
        return false;
    return true;
}

void GenericAppComponent::panelButtonClicked (const juce::String& name)
{
    // The two quit-alert buttons act only in a host session. quitForHost is tested before the call
    // because it may be empty.
    if (name == "arrowRightButton")
        panels->closeEffectPanel();
    else if (name == "leftArrowButton")
        panels->openEffectPanel();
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
    // JUCE reports hovering as a state change too, so both branches compare with isShowingOriginal
    // and act only on a real switch. The release branch does not ask for a result, so the original
    // view ends even if the result has gone meanwhile.
    const bool down = button->isDown();
    if (down && ! isShowingOriginal())
    {
        const auto* result = getCurrentResult();
        if (isImageLoaded() && result != nullptr && result->width > 0 && result->height > 0)
            showOriginal (true);
    }
    else if (! down && isShowingOriginal())
        showOriginal (false);
}

void GenericAppComponent::showSharePopover()
{
    if (layout == nullptr)
        return;
    // The menu object is built on first use and kept for later openings.
    if (shareMenu == nullptr)
        // The list closes after telling; the chosen action runs once it has.
        shareMenu = std::make_unique<quillet::app::ShareMenu> ([safe = juce::Component::SafePointer<GenericAppComponent> (this)] (int index) {
            // This runs from the message queue after the current event, when the component may
            // already be gone, so the captured safe pointer is tested again.
            juce::MessageManager::callAsync ([safe, index] {
                if (safe != nullptr)
                    safe->sharePopoverItemChosen (index);
            });
        });
    // The flags are worked out anew at each opening, because the online extras can be started or
    // stopped while the menu object lives on. hasNewsletter is asked only when the extras exist.
    const bool online = onlineExtras != nullptr;
    shareMenu->show (layout->getSaveButton(), { getSocialPageUrl().isNotEmpty(), online && onlineExtras->hasNewsletter(),
                                                getSupportAddress().isNotEmpty(), online });
}

// The call arrives some time after the list was shown, so the flags used then may be out of date.
// The entries for the newsletter, support mail and recommended apps therefore check again that
// their target exists.
void GenericAppComponent::sharePopoverItemChosen (int index)
{
    switch (index)
    {
        case ShareMenu::save: saveOrApply(); break;
        case ShareMenu::savePreset: openSavePresetDialog (true); break;
        case ShareMenu::followUs: openUrl (getSocialPageUrl()); break;
        case ShareMenu::newsletter: showNewsletterSignup(); break;
        case ShareMenu::emailSupport: emailSupport(); break;
        case ShareMenu::recommendedApps:
            if (onlineExtras != nullptr && layout != nullptr)
                onlineExtras->showRecommendedApps (&layout->getSaveButton());
            break;
        default: break;
    }
}

void GenericAppComponent::revealPresetFolder()
{
    if (presetBrowser == nullptr)
        return;
    const auto folder = presetBrowser->currentFolder();
    // A true result ends the method silently; the alert is only for a folder that could not be
    // opened.
    if (quillet::platform::openFolder (folder))
        return;
    auto* alert = new SxAlertComponent ("openFolderAlert", "Cannot Show Folder",
                                        "\"" + folder.getFullPathName() + "\" could not be shown: no file browser answered.", nullptr);
    // When show() returns false the alert is still ours and has to be deleted here. After true it
    // must not be touched again.
    if (! alert->show())
        delete alert;
}

void GenericAppComponent::emailSupport()
{
    const auto address = getSupportAddress();
    if (address.isNotEmpty())
        openUrl (quillet::app::supportMailAddress (address, getProductName(), juce::SystemStats::getOperatingSystemName()));
}

