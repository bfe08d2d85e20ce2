// The main component's side of a host session: when the host's picture
// arrives, what Apply writes back, and the quit question. The files and
// their layouts are the HostBridge's.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/HostBridge.h"
#include "app/MainLayout.h"
#include "app/QuitApplication.h"
#include "app/RenderPresetReader.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "platform/AppFolders.h"
#include "presets/SxPropertySet.h"
#include "ui/SxAlertComponent.h"

namespace hl = quillet::app::hostlaunch;

bool GenericAppComponent::isHostKind (int kind) const
{
    return kind == hl::anyHost ? hostKind != hl::noHost : hostKind == kind;
}

void GenericAppComponent::failHostExchange (const std::string& why)
{
    HostBridge::exitForExchangeFailure (why);
}

void GenericAppComponent::createHostBridge()
{
    hostBridge = std::make_unique<HostBridge> (hl::current(), quillet::platform::userDataRoot());
    if (! quitForHost)
        quitForHost = [] { quillet::app::quitApplication(); };
    hostQuitAnswer.answered = [this] (juce::Component* control) {
        const auto name = control != nullptr ? control->getName() : juce::String();
        if (name == "pluginQuitAlertApplyButton")
            applyToHost();
        else if (name == "pluginQuitAlertQuitButton")
            quitForHost();
        else
            quitRequested = false; // Cancel: the session goes on
    };
}

void GenericAppComponent::startHostSession()
{
    if (! supportsHostPlugins())
        return;
    const auto& launch = hl::current();
    if (! launch.isHostLaunch())
        return;
    createHostBridge();
    hostKind = hostBridge->getHostKind();
    if (! hostBridge->usesExchangeFiles())
        return;

    // The plug-in may still be finishing its files when it starts the program.
    juce::Thread::sleep (500);
    hostBridge->resolveExchangePaths();
    const auto& paths = hostBridge->getPaths();
    imageExchangePath = paths.image;
    flagExchangePath = paths.flag;
    dataExchangePath = paths.data;
    actionDataExchangePath = paths.actionData;
    std::string why;
    if (! hostBridge->readHostRequest (why))
        failHostExchange (why);
    hostDocumentName = juce::String::fromUTF8 (hostBridge->getHead().documentName.c_str());
    extraDataLength = hostBridge->getHead().extraDataLength;
}

void GenericAppComponent::beginHostImageLoading()
{
    if (hostBridge == nullptr)
        return;
    const auto& launch = hostBridge->getLaunch();
    if (hostBridge->usesExchangeFiles())
    {
        std::string why;
        if (! hostBridge->readHostRequest (why))
            failHostExchange (why);
        hostDocumentName = juce::String::fromUTF8 (hostBridge->getHead().documentName.c_str());
        extraDataLength = hostBridge->getHead().extraDataLength;
        selectCategory (hostDocumentName, 0, true);
        startTimer (hostImageTimerId, hostImageDelayMs);
    }
    else if (launch.photosPaths)
        openFiles (launch.arguments);
    else if (hostKind == hl::lightroomHost)
    {
        // Lightroom names the photo to edit; it is rewritten on Apply.
        for (const auto& argument : launch.arguments)
        {
            const juce::File photo = juce::File::isAbsolutePath (argument)
                                         ? juce::File (argument)
                                         : juce::File::getCurrentWorkingDirectory().getChildFile (argument);
            if (photo.existsAsFile())
            {
                openImage (photo, true);
                break;
            }
        }
    }
    else if (launch.arguments.size() > 0)
        openFiles (launch.arguments); // "PHOTOS" and a plain photo: opened as usual
}

bool GenericAppComponent::handleHostTimer (int timerId)
{
    if (timerId == hostImageTimerId)
        loadHostImage();
    else if (timerId == photosDataTimerId)
        loadPhotosAdjustment();
    else
        return false;
    return true;
}

void GenericAppComponent::loadHostImage()
{
    if (hostBridge == nullptr || ! hostBridge->usesExchangeFiles())
        return;
    SxImageRgbaBytes* picture = nullptr;
    std::string why;
    if (! hostBridge->loadHostImage (picture, why))
        failHostExchange (why);

    if (workingImage != nullptr)
        workingImage->release();
    workingImage = picture;
    photoProperties = {};
    renderScheduler->setHostMask (hostBridge->createSelectionMask());
    applyHostActionData();
    if (extraDataLength == 0 && documentView != nullptr)
        documentView->fit (false);
}

void GenericAppComponent::applyHostActionData()
{
    if (extraDataLength == 0)
    {
        prepareDocument (true);
        return;
    }

    // Replay: the recorded settings, rendered and written back unattended.
    hostReplayRunning = true;
    if (! installWorkingImage (true))
        failHostExchange ("the host picture could not be prepared");
    selectCategory (hostDocumentName, 0, false);
    SxPropertySet settings;
    juce::String effectName;
    std::string why;
    if (! hostBridge->readActionData (settings, effectName, why))
        failHostExchange (why);
    const auto* category = effectCategories[selectedCategory];
    int found = -1;
    for (int i = 0; category != nullptr && i < category->effects.size(); ++i)
        if (category->effects[i]->getTypeName() == effectName)
            found = i;
    if (found < 0)
        failHostExchange ("the recorded effect \"" + effectName.toStdString() + "\" is not known");
    selectEffect (found, false);
    if (currentEffect == nullptr)
        failHostExchange ("no effect to replay");
    currentEffect->loadSettings (settings, false);
    layerManager->markDirtyFrom (currentEffect, false);
    applyToHost();
}

void GenericAppComponent::applyToHost()
{
    if (hostBridge == nullptr || workingImage == nullptr || currentEffect == nullptr || hostApplyRunning)
        return;
    hostApplyRunning = true;
    // The last edit's adjustments come first, or Apply would hand back
    // Photos a picture and settings without them.
    if (photosDataPending || isTimerRunning (photosDataTimerId))
    {
        stopTimer (photosDataTimerId);
        photosDataPending = false;
        // Not while a preview still reads the effect's values.
        renderScheduler->waitForPreview();
        loadPhotosAdjustment();
    }
    // Apply may come from the quit question while a preview still renders.
    renderScheduler->waitForPreview();
    if (! renderFullSize() || renderScheduler->getFullResult() == nullptr)
    {
        hostApplyRunning = false;
        if (hostReplayRunning)
            failHostExchange ("the recorded edit could not be rendered");
        return;
    }
    auto* full = renderScheduler->getFullResult();
    SxPropertySet settings;
    currentEffect->saveSettings (settings, false, 0);

    std::string why;
    bool written = false;
    if (hostBridge->usesExchangeFiles())
        written = hostBridge->writeExchangeResult (*full, *workingImage,
                                                   HostBridge::actionDataText (settings, currentEffect->getTypeName()), why);
    else if (hostKind == hl::lightroomHost || hostKind == hl::photosHost)
    {
        written = HostBridge::writePhotoResult (*full, currentImageFile, photoProperties, why);
        if (written && hostKind == hl::photosHost)
            written = hostBridge->writePhotosData (settings, why);
    }
    else
        why = "this host takes nothing back";
    renderScheduler->releaseFullResult();
    hostApplyRunning = false;

    if (written)
        return quitForHost();
    if (hostReplayRunning)
        failHostExchange (why);
    quitRequested = false;
    auto* alert = new SxAlertComponent ("applyFailedAlert", "Cannot Apply",
                                        "The picture could not be handed back: " + juce::String::fromUTF8 (why.c_str()), nullptr);
    if (! alert->show())
        delete alert;
}

bool GenericAppComponent::askHostQuitQuestion()
{
    auto* question = new SxPluginAlertComponent ("pluginQuitAlert", "Quit or Apply?",
                                                 "Plugin is active, would you like to Quit or Apply?", &hostQuitAnswer);
    if (! question->show())
    {
        delete question;
        return true;
    }
    return false;
}

void GenericAppComponent::enterPhotosMode()
{
    if (hostBridge == nullptr)
        createHostBridge();
    hostBridge->enterPhotosMode();
    hostKind = hl::photosHost;
    if (layout != nullptr)
        layout->replaceSaveButtonWithApply ("Apply your image back to Photos.");
    applyControlState();
}

bool GenericAppComponent::openPhotosFiles (const juce::StringArray& paths)
{
    bool photos = hostKind == hl::photosHost;
    for (const auto& path : paths)
        photos = photos || hl::isPhotosPath (path);
    if (! photos)
        return false;
    if (hostKind != hl::photosHost)
        enterPhotosMode();

    // The adjustment file may not exist yet (a first edit): Apply creates it.
    // Its place in the list does not keep the photo from opening.
    juce::File photo;
    for (const auto& path : paths)
    {
        if (! juce::File::isAbsolutePath (path))
            continue;
        const juce::File file (path);
        if (file.hasFileExtension (".photosData"))
        {
            if (hostBridge->getPhotosDataFile() == juce::File() && file.getParentDirectory().isDirectory())
                hostBridge->setPhotosDataFile (file);
        }
        else if (photo == juce::File() && file.existsAsFile())
            photo = file;
    }
    photosDataPending = hostBridge->getPhotosDataFile().existsAsFile();
    if (photo != juce::File())
        openImage (photo, true);
    return true;
}

void GenericAppComponent::hostPreviewCompleted()
{
    if (hostKind == hl::photosHost && photosDataPending)
    {
        photosDataPending = false;
        startTimer (photosDataTimerId, photosDataDelayMs);
    }
}

void GenericAppComponent::loadPhotosAdjustment()
{
    if (hostBridge == nullptr || currentEffect == nullptr)
        return;
    SxPropertySet set;
    if (quillet::app::RenderPresetReader::read (hostBridge->getPhotosDataFile(), set).failed()
        || quillet::app::RenderPresetReader::holdsLayerStack (set))
        return;
    currentEffect->loadSettings (set, false);
    layerManager->markDirtyFrom (currentEffect, false);
    currentEffect->updateControls();
    renderNow();
    pushUndo();
}
