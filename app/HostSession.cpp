#include "app/HostSession.h"

#include "app/DocumentState.h"
#include "app/HostBridge.h"
#include "app/QuitApplication.h"
#include "app/RenderPresetReader.h"
#include "app/RenderScheduler.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "platform/AppFolders.h"
#include "presets/SxPropertySet.h"
#include "ui/SxAlertComponent.h"

namespace hl = quillet::app::hostlaunch;

namespace quillet::app
{
HostSession::HostSession (Owner& ownerToUse) : owner (ownerToUse) {}

HostSession::~HostSession()
{
    stopTimer (hostImageTimerId);
    stopTimer (photosDataTimerId);
}

bool HostSession::isHostKind (int kind) const noexcept
{
    return kind == hl::anyHost ? hostKind != hl::noHost : hostKind == kind;
}

void HostSession::fail (const std::string& why)
{
    HostBridge::exitForExchangeFailure (why);
}

void HostSession::createBridge()
{
    bridge = std::make_unique<HostBridge> (hl::current(), quillet::platform::userDataRoot());
    if (! quitForHost)
        quitForHost = [] { quillet::app::quitApplication(); };
}

void HostSession::readRequest()
{
    std::string why;
    if (! bridge->readHostRequest (why))
        fail (why);
    hostDocumentName = juce::String::fromUTF8 (bridge->getHead().documentName.c_str());
    extraDataLength = bridge->getHead().extraDataLength;
}

void HostSession::start (bool hostPluginsSupported)
{
    if (! hostPluginsSupported || ! hl::current().isHostLaunch())
        return;
    createBridge();
    hostKind = bridge->getHostKind();
    if (! bridge->usesExchangeFiles())
        return;

    // The plug-in may still be finishing its files when it starts the program.
    juce::Thread::sleep (500);
    bridge->resolveExchangePaths();
    const auto& paths = bridge->getPaths();
    imageExchangePath = paths.image;
    flagExchangePath = paths.flag;
    dataExchangePath = paths.data;
    actionDataExchangePath = paths.actionData;
    readRequest();
}

void HostSession::beginImageLoading()
{
    if (bridge == nullptr)
        return;
    const auto& launch = bridge->getLaunch();
    if (bridge->usesExchangeFiles())
    {
        readRequest();
        owner.selectSessionCategory (hostDocumentName, true);
        startTimer (hostImageTimerId, hostImageDelayMs);
    }
    else if (launch.photosPaths)
        owner.openSessionFiles (launch.arguments);
    else if (hostKind == hl::lightroomHost)
        openNamedPhoto (launch);
    else if (launch.arguments.size() > 0)
        owner.openSessionFiles (launch.arguments); // "PHOTOS" and a plain photo: opened as usual
}

void HostSession::openNamedPhoto (const hl::Launch& launch)
{
    // Lightroom names the photo to edit; it is rewritten on Apply.
    for (const auto& argument : launch.arguments)
    {
        const juce::File photo = juce::File::isAbsolutePath (argument)
                                     ? juce::File (argument)
                                     : juce::File::getCurrentWorkingDirectory().getChildFile (argument);
        if (photo.existsAsFile())
            return owner.openSessionPhoto (photo);
    }
}

void HostSession::timerCallback (int timerId)
{
    stopTimer (timerId);
    if (timerId == hostImageTimerId)
        loadHostImage();
    else if (timerId == photosDataTimerId)
        loadPhotosAdjustment();
}

void HostSession::loadHostImage()
{
    auto* renderer = owner.getSessionRenderer();
    if (bridge == nullptr || ! bridge->usesExchangeFiles() || renderer == nullptr)
        return;
    SxImageRgbaBytes* picture = nullptr;
    std::string why;
    if (! bridge->loadHostImage (picture, why))
        fail (why);

    owner.getSessionDocument().adoptHostPicture (picture);
    renderer->setHostMask (bridge->createSelectionMask());
    applyActionData();
    if (extraDataLength == 0)
        owner.fitSessionDocument();
}

void HostSession::applyActionData()
{
    if (extraDataLength == 0)
    {
        owner.prepareSessionDocument (true);
        return;
    }

    // Replay: the recorded settings, rendered and written back unattended.
    replayRunning = true;
    if (! owner.prepareSessionDocument (false))
        fail ("the host picture could not be prepared");
    owner.selectSessionCategory (hostDocumentName, false);
    SxPropertySet settings;
    juce::String effectName;
    std::string why;
    if (! bridge->readActionData (settings, effectName, why))
        fail (why);
    if (! owner.selectSessionEffect (effectName))
        fail ("the recorded effect \"" + effectName.toStdString() + "\" is not known");
    owner.getSessionEffect()->loadSettings (settings, false);
    owner.sessionSettingsLoaded (false);
    apply();
}

void HostSession::apply()
{
    auto* renderer = owner.getSessionRenderer();
    if (bridge == nullptr || renderer == nullptr || owner.getSessionDocument().getWorkingImage() == nullptr
        || owner.getSessionEffect() == nullptr || applyRunning)
        return;
    applyRunning = true;
    // The last edit's adjustments come first, or Apply would hand back
    // Photos a picture and settings without them.
    if (photosDataPending || isTimerRunning (photosDataTimerId))
    {
        stopTimer (photosDataTimerId);
        photosDataPending = false;
        // Not while a preview still reads the effect's values.
        renderer->waitForPreview();
        loadPhotosAdjustment();
    }
    // Apply may come from the quit question while a preview still renders.
    renderer->waitForPreview();
    std::string why = "the recorded edit could not be rendered";
    const bool rendered = renderer->renderFullSize() && renderer->getFullResult() != nullptr;
    const bool written = rendered && writeResult (why);
    if (rendered)
        renderer->releaseFullResult();
    applyRunning = false;

    if (written)
        return quitForHost();
    if (replayRunning)
        fail (why);
    if (! rendered)
        return;
    quitRequested = false;
    auto* alert = new SxAlertComponent ("applyFailedAlert", "Cannot Apply",
                                        "The picture could not be handed back: " + juce::String::fromUTF8 (why.c_str()), nullptr);
    if (! alert->show())
        delete alert;
}

bool HostSession::writeResult (std::string& why)
{
    auto& document = owner.getSessionDocument();
    auto* effect = owner.getSessionEffect();
    auto* full = document.getFullResult();
    SxPropertySet settings;
    effect->saveSettings (settings, false, 0);
    if (bridge->usesExchangeFiles())
        return bridge->writeExchangeResult (*full, *document.getWorkingImage(),
                                            HostBridge::actionDataText (settings, effect->getTypeName()), why);
    if (hostKind != hl::lightroomHost && hostKind != hl::photosHost)
    {
        why = "this host takes nothing back";
        return false;
    }
    const bool written = HostBridge::writePhotoResult (*full, document.getImageFile(), document.getPhotoProperties(), why);
    return written && (hostKind != hl::photosHost || bridge->writePhotosData (settings, why));
}

HostSession::QuitStep HostSession::requestQuit (bool rendering)
{
    quitRequested = true;
    if (rendering)
    {
        quitAfterRender = true;
        return QuitStep::waitForRender;
    }
    return hostKind != hl::noHost ? QuitStep::askHost : QuitStep::quit;
}

bool HostSession::askQuitQuestion()
{
    auto* question = new SxPluginAlertComponent ("pluginQuitAlert", "Quit or Apply?",
                                                 "Plugin is active, would you like to Quit or Apply?", this);
    if (! question->show())
    {
        delete question;
        return true;
    }
    return false;
}

void HostSession::answerQuitQuestion (juce::Component* control)
{
    const auto name = control != nullptr ? control->getName() : juce::String();
    if (name == "pluginQuitAlertApplyButton")
        apply();
    else if (name == "pluginQuitAlertQuitButton" && quitForHost)
        quitForHost();
    else
        quitRequested = false; // Cancel: the session goes on
}

void HostSession::enterPhotosMode()
{
    if (bridge == nullptr)
        createBridge();
    bridge->enterPhotosMode();
    hostKind = hl::photosHost;
    owner.photosModeEntered();
}

bool HostSession::openPhotosFiles (const juce::StringArray& paths)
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
            if (bridge->getPhotosDataFile() == juce::File() && file.getParentDirectory().isDirectory())
                bridge->setPhotosDataFile (file);
        }
        else if (photo == juce::File() && file.existsAsFile())
            photo = file;
    }
    photosDataPending = bridge->getPhotosDataFile().existsAsFile();
    if (photo != juce::File())
        owner.openSessionPhoto (photo);
    return true;
}

void HostSession::previewCompleted()
{
    if (hostKind == hl::photosHost && photosDataPending)
    {
        photosDataPending = false;
        startTimer (photosDataTimerId, photosDataDelayMs);
    }
}

void HostSession::loadPhotosAdjustment()
{
    auto* effect = owner.getSessionEffect();
    if (bridge == nullptr || effect == nullptr)
        return;
    SxPropertySet set;
    if (quillet::app::RenderPresetReader::read (bridge->getPhotosDataFile(), set).failed()
        || quillet::app::RenderPresetReader::holdsLayerStack (set))
        return;
    effect->loadSettings (set, false);
    owner.sessionSettingsLoaded (true);
}
} // namespace quillet::app
