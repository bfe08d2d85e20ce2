/*
 * Builds the window's parts in phases, prepares documents, decides when controls may be used and
 * takes it all down again. initialiseComponent makes the settings, layers, view and scheduler;
 * createContent adds the layout; finishContent chooses the effect and makes the preset browser;
 * initialisationComplete shows the window and lets image loading begin. The phases have to run in
 * that order, since each uses what earlier ones made. Tool mode, modal panels and the
 * controlsEnabled flag together decide whether the controls are held.
 */
#include "app/GenericAppComponent.h"

#include "app/AppSettings.h"
#include "app/AppSettingsKeys.h"
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "app/OnlineExtras.h"
#include "app/PresetBrowserController.h"
#include "app/ProductLinks.h"
#include "app/ProjectSaveFlow.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"
#include "layers/tools/SxTool.h"
#include "platform/AppFolders.h"
#include "platform/UrlLauncher.h"
#include "ui/SxAlertComponent.h"
#include "ui/SxBoundsText.h"

namespace keys = quillet::app::settingsKeys;

namespace
{
// The window constructed last; its destructor clears the pointer only when it still names that
// window.
GenericAppComponent* processMainComponent = nullptr;
constexpr int tooltipDelayMs = 800;

void alertSaveFailure (const juce::File& target, const juce::Result& result)
{
    if (result.wasOk())
        return;
    auto* alert = new SxAlertComponent ("saveFailedAlert", "Cannot Save Picture",
                                        "\"" + target.getFileName() + "\" could not be written: " + result.getErrorMessage(), nullptr);
    // An alert that could not be shown still belongs to this function, so it is deleted here.
    if (! alert->show())
        delete alert;
}
} // namespace

// Settings, layers, view and layout are still null while the flows are built, so a flow may keep
// the window reference here but not reach through it for those parts.
GenericAppComponent::GenericAppComponent()
    : commandManager (std::make_unique<juce::ApplicationCommandManager>()),
      updateCheck (std::make_unique<UpdateCheck> (currentVersion, [this] (const juce::String& page) { openUrl (page); }))
{
    processMainComponent = this;
    cropFlow = std::make_unique<quillet::app::CropFlow> (static_cast<quillet::app::CropFlow::Owner&> (*this));
    panels = std::make_unique<quillet::app::PanelFlow> (*this);
    documentFlow = std::make_unique<quillet::app::DocumentFlow> (*this);
    effects = std::make_unique<quillet::app::EffectFlow> (*this);
    setName ("GenericAppComponent");
    setLookAndFeel (&mainLookAndFeel);
    commandManager->setFirstCommandTarget (this);
    // Shortcuts and Space reach the key mappings and keyPressed only through a
    // focused component: with nothing else focused, this one is.
    setWantsKeyboardFocus (true);
    addKeyListener (commandManager->getKeyMappings());
    setApplicationCommandManagerToWatch (commandManager.get());
}

GenericAppComponent::~GenericAppComponent()
{
    // Downloads and searches end before anything they report to goes.
    stopOnlineExtras();
    // A render still running finishes first; nothing it uses may go before.
    renderScheduler.reset();
    // The document only borrows the scheduler. With the pointer cleared, its preview getters
    // answer null instead of following a deleted object.
    document.setRenderScheduler (nullptr);
    writeQueue.reset(); // finishes pending writes
    cropFlow.reset();
    panels.reset();
    updateCheck.reset();
    // Stopped before the save flow goes, so that no pending tick is left for it.
    stopTimer (quillet::app::ProjectSaveFlow::saveTimerId);
    projectSaveFlow.reset();
    documentFlow.reset();

    // The effects belong to the process-wide registry: take their pages and
    // tools down while the panel that shows them exists, then give them back
    // so that nothing there points at this component any more.
    setCurrentTool (nullptr);
    tools.releasePanTool();
    // Needs both the layout, whose panel forgets the pages, and the layer manager, which gives up
    // the effects; the two are deleted just below.
    effects->releaseEffects (layerManager.get());
    layout.reset();
    if (documentView != nullptr)
        removeChildComponent (documentView.get());
    documentView.reset();
    layerManager.reset();
    // The working image is released once the scheduler, view and layers are gone, rather than
    // waiting for the document's own destructor.
    document.replaceWorkingImage (nullptr);
    setApplicationCommandManagerToWatch (nullptr);
    removeKeyListener (commandManager->getKeyMappings());
    commandManager->setFirstCommandTarget (nullptr);
    tooltipWindow.reset();
    // JUCE wants a look-and-feel to have no users left when it is destroyed. The tooltip window,
    // which shares this one, went just before.
    setLookAndFeel (nullptr);
    if (settings != nullptr)
        settings->saveIfNeeded();
    if (processMainComponent == this)
        processMainComponent = nullptr;
}

GenericAppComponent* GenericAppComponent::getInstance() { return processMainComponent; }

//==============================================================================
void GenericAppComponent::initialiseComponent()
{
    // Registered here rather than in the constructor: the command texts carry
    // the product's answers, which the constructor cannot see yet.
    commandManager->registerAllCommandsForTarget (this);
    if (auto* application = juce::JUCEApplication::getInstance())
        commandManager->registerAllCommandsForTarget (application);

    settings = quillet::app::createApplicationSettings (getProductName());
    document.setSettings (getSettings());
    if (auto* userSettings = getSettings())
    {
        useImageLocation = userSettings->getBoolValue (keys::useImageLocation, true);
        // Read before the current version overwrites it, so the member tells which version ran
        // last time; 0 means none was recorded.
        lastVersionNumber = userSettings->getIntValue (keys::lastVersionNumber, 0);
        userSettings->setValue (keys::lastVersionNumber, currentVersion);
        userSettings->saveIfNeeded();
    }

    // Comes before createDocumentView, which hands the manager to the view and dereferences it for
    // the scheduler.
    layerManager = std::make_unique<LayerManager> (this);
    registerEffects();
    projectSaveFlow = std::make_unique<quillet::app::ProjectSaveFlow> (*this);
    createDocumentView();
    loadColorHistory();
    hostSession.start (supportsHostPlugins());

    // A background look at the version feed; silent unless there is news.
    checkForUpdates (false);
}

void GenericAppComponent::createDocumentView()
{
    documentView = std::make_unique<GenericAppDocument>();
    documentView->setSettings (getSettings());
    documentView->setLayerManager (layerManager.get());
    addAndMakeVisible (*documentView);
    tools.setPanTool (quillet::app::ToolState::createPanTool());
    tools.getPanTool()->setToolOwner (this);
    writeQueue = std::make_unique<ImageWriteQueue> (&alertSaveFailure);
    // The scheduler keeps working with the layers and the view, so both exist first; the
    // destructor ends it before either goes.
    renderScheduler = std::make_unique<RenderScheduler> (*layerManager, *documentView, *this,
                                                         static_cast<RenderSchedulerCallback&> (*this));
    document.setRenderScheduler (renderScheduler.get());
    // These bounds serve until createContent applies the layout's own.
    SxBoundsText::apply (*documentView, "30, 34, left+parent.width - 300, top+parent.height - 150");
}

void GenericAppComponent::checkForUpdates (bool userAsked)
{
    const auto feed = quillet::app::updateFeedAddress (getSettings());
    // Without a feed address the background check ends silently, while a check the user asked for
    // still goes on, so that it can be answered.
    if (feed.isEmpty() && ! userAsked)
        return;
    updateCheck->start (feed, userAsked);
}

void GenericAppComponent::createContent()
{
    setSize (1024, 768);
    document.contentCreated();
    applyToolTipSetting();

    layout = std::make_unique<quillet::app::MainLayout> (*this, isHostSession(), *this, layerManager.get());
    layout->getToolTabs().setToolOwner (this);
    SxBoundsText::apply (*documentView, quillet::app::MainLayout::documentViewBounds);
    // Keeps the picture below the effect panel, which would otherwise be covered where the two
    // overlap.
    documentView->toBehind (&layout->getEffectPanel());
    applyControlState();
}

void GenericAppComponent::setPresetsOnPhotoShown (bool) { if (presetBrowser != nullptr) presetBrowser->presetsOnPhotoChanged(); }

void GenericAppComponent::applyToolTipSetting()
{
    auto* userSettings = getSettings();
    const bool show = userSettings == nullptr || userSettings->getBoolValue (keys::showToolTips, true);
    // A second call with tips on keeps the window there is; turning them off deletes it. Without
    // settings tips are shown.
    if (show && tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
        // With no parent component the tooltip window inherits no look from this one, so it is set
        // by hand.
        tooltipWindow->setLookAndFeel (&mainLookAndFeel);
    }
    else if (! show)
        tooltipWindow.reset();
}

void GenericAppComponent::finishContent()
{
    // The layout from createContent is needed by now: an effect selected without it gets no
    // controls, and selecting it again does nothing.
    effects->selectLastCategory();
    presetBrowser = std::make_unique<PresetBrowserController> (*this);
}

void GenericAppComponent::rebuildDefaultPresets()
{
    if (presetBrowser != nullptr)
        presetBrowser->rebuildDefaultPresets();
}

void GenericAppComponent::renderRequestArrived()
{
    if (presetBrowser != nullptr)
        presetBrowser->cancelPendingApply();
}

void GenericAppComponent::initialisationComplete()
{
    setVisible (true);
    toFront (false);
    // JUCE gives keyboard focus only to a component that is on screen.
    if (isShowing())
        grabKeyboardFocus();
    // The browser first: the effect panel's slide ends at its top.
    if (presetBrowser != nullptr)
        presetBrowser->restoreOpenState();
    panels->restore();
    startBackgroundWarmUp();
    startOnlineExtras();
    // The preset and effect panels, the host picture and the notifications
    // join this phase as they arrive; until then the program is ready here.
    fullyInitialised = true;
    hostSession.beginImageLoading();
}

//==============================================================================
bool GenericAppComponent::isBusyForOpening() const
{
    return ! fullyInitialised || tools.isInToolMode() || isRendering() || juce::Component::getNumCurrentlyModalComponents() > 0;
}

bool GenericAppComponent::prepareDocument (bool markFresh)
{
    // A failure stops here, before the render and with the undo history untouched.
    if (! documentFlow->installWorkingImage (markFresh))
        return false;
    renderNow();
    // Follows the installed image, since an undo record is taken only when the stack has an input
    // image. This one becomes the new document's base.
    startUndoHistory();
    return true;
}

bool GenericAppComponent::isBusyWithModalOperation() const
{
    return documentView != nullptr && documentView->isBusy();
}

void GenericAppComponent::previewCompleted()
{
    hostSession.previewCompleted();
    if (presetBrowser != nullptr)
        presetBrowser->previewCompleted();
    if (onlineExtras != nullptr)
        onlineExtras->previewCompleted();
}

void GenericAppComponent::renderingEnded()
{
    // The second half of a quit that confirmQuit put off: it answered false while a render ran,
    // and now the application is asked to quit again.
    if (hostSession.takeQuitAfterRender())
    {
        if (auto* application = juce::JUCEApplication::getInstance())
            application->systemRequestedQuit();
    }
}

void GenericAppComponent::showOriginal (bool on)
{
    if (documentView == nullptr || renderScheduler->getPreviewSource() == nullptr)
        return;
    document.setShowingOriginal (on);
    auto* result = renderScheduler->getPreviewResult();
    // The source also stands in while there is no result yet, so turning the original off before
    // the first preview ends keeps it on view.
    documentView->setImage (on || result == nullptr ? renderScheduler->getPreviewSource() : result);
}

bool GenericAppComponent::confirmQuit()
{
    using Step = quillet::app::HostSession::QuitStep;
    // A running render puts the quit off. Otherwise pending pictures are written first; then
    // either the host question decides, or the unedited copy is deleted and the quit goes ahead.
    // On the host path that copy is not deleted here.
    const auto step = hostSession.requestQuit (isRendering());
    if (step == Step::waitForRender)
        return false;
    documentFlow->finishPendingWrites();
    if (step == Step::askHost)
        return askHostQuitQuestion();
    unEditedPhotoFile().deleteFile();
    return true;
}

void GenericAppComponent::enableControls()
{
    // Only a shown picture gives the controls back: closing Preferences or
    // About before any photo must not switch on Save, Print or Undo.
    if (tools.isInToolMode() || ! isImageLoaded() || juce::Component::getNumCurrentlyModalComponents() > 0)
        return;
    controlsEnabled = true;
    applyControlState();
}

void GenericAppComponent::disableControls()
{
    controlsEnabled = false;
    applyControlState();
}

void GenericAppComponent::enableControlsAfterModalPanels()
{
    // enableControls does nothing without a picture, so the state is applied directly then;
    // otherwise the buttons would stay as the closed panel left them.
    if (isImageLoaded())
        enableControls();
    else
        applyControlState();
}

void GenericAppComponent::applyControlState()
{
    if (layout != nullptr)
    {
        quillet::app::ControlState state;
        state.imageLoaded = isImageLoaded();
        state.hasProductsPage = juce::String (quillet::app::productLinks::productsPage).isNotEmpty();
        // The last part counts only with a picture loaded. Before the first photo controlsEnabled
        // may be off without holding anything, and imageLoaded alone tells the layout what cannot
        // be used yet.
        state.held = isInToolMode() || juce::Component::getNumCurrentlyModalComponents() > 0
                     || (isImageLoaded() && ! controlsEnabled);
        layout->applyControlState (state);
    }
    // Told even when there is no layout, since menus and shortcuts ask the command manager for
    // their state.
    commandManager->commandStatusChanged();
}

void GenericAppComponent::beginToolMode (SxTool* tool)
{
    disableControls();
    tools.beginToolMode (tool);
    // Applied a second time because isInToolMode has changed since disableControls ran; with no
    // picture loaded, only this pass sees the controls as held.
    applyControlState();
}

void GenericAppComponent::endToolMode()
{
    // Tool mode has to be left first, as enableControls returns early while it lasts.
    if (tools.endToolMode())
        enableControlsAfterModalPanels();
}

juce::Component* GenericAppComponent::getDocumentView() { return documentView.get(); }

void GenericAppComponent::setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback* intercept)
{
    if (documentView != nullptr)
        documentView->setMouseIntercept (intercept);
}

float GenericAppComponent::getScale()
{
    const auto* source = layerManager != nullptr && layerManager->getSourceLayer() != nullptr
                             ? layerManager->getSourceLayer()->getPhoto()
                             : nullptr;
    if (getWorkingImage() == nullptr || source == nullptr || source->isEmpty())
        return 1.0f;
    // The photo's longer side against 1024: 4096 x 3072 gives 4.0 and 512 x 256 gives 0.5. With no
    // working image or source photo the answer is 1.
    return (float) juce::jmax (source->width, source->height) / 1024.0f;
}

void GenericAppComponent::openUrl (const juce::String& address)
{
    if (quillet::platform::launchAddress (address))
        return;

    // The launch has already failed here. This only tells an allowed address that nothing opened
    // from one of a kind that is refused.
    const auto message = quillet::platform::isLaunchableAddress (address)
                             ? juce::String ("The address could not be opened: no web browser or mail program answered.")
                             : juce::String ("Only https and mail addresses are opened.");
    auto* alert = new SxAlertComponent ("openUrlAlert", "Cannot Open Address", message, nullptr);
    if (! alert->show())
        delete alert;
}

//==============================================================================
void GenericAppComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour());
    if (getImage().isValid())
        juce::ImageComponent::paint (g);
}

void GenericAppComponent::timerCallback (int timerId)
{
    // JUCE timers repeat, so stopping makes each tick a single shot. It comes before the work, so
    // that a timer the work starts again is left running.
    stopTimer (timerId);
    if (timerId == fitAfterOpenTimerId && documentView != nullptr)
        documentView->fit (false);
    else if (timerId == quillet::app::ProjectSaveFlow::saveTimerId && projectSaveFlow != nullptr)
        projectSaveFlow->runPendingSave();
}
