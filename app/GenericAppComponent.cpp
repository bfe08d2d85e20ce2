#include "app/GenericAppComponent.h"

#include "app/AboutBox.h"
#include "app/AppSettingsKeys.h"
#include "app/GenericAppDocument.h"
#include "app/HostBridge.h"
#include "app/MainLayout.h"
#include "app/OnlineExtras.h"
#include "app/OpenCommandLine.h"
#include "app/DocumentFlow.h"
#include "app/PanelFlow.h"
#include "app/ImageSavePanel.h"
#include "app/PhotoInput.h"
#include "app/PresetBrowserController.h"
#include "app/PrintFlow.h"
#include "app/ProjectSaveFlow.h"
#include "app/ThreadedActivityWindow.h"
#include "imaging/PixelOperations.h"
#include "app/ProductLinks.h"
#include "platform/AppFolders.h"
#include "platform/UrlLauncher.h"
#include "ui/Ease.h"
#include "ui/SxAlertComponent.h"
#include "ui/SxBoundsText.h"
#include "ui/SxPanelImages.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "platform/ImageDecoder.h"
#include "layers/LayerManager.h"
#include "layers/LayerRegistry.h"
#include "layers/StaticImageLayer.h"
#include "layers/tools/SxTool.h"

namespace keys = quillet::app::settingsKeys;

namespace
{
GenericAppComponent* processMainComponent = nullptr;
constexpr int tooltipDelayMs = 800;

void alertSaveFailure (const juce::File& target, const juce::Result& result)
{
    if (result.wasOk())
        return;
    auto* alert = new SxAlertComponent ("saveFailedAlert", "Cannot Save Picture",
                                        "\"" + target.getFileName() + "\" could not be written: " + result.getErrorMessage(), nullptr);
    if (! alert->show())
        delete alert;
}
} // namespace

GenericAppComponent::GenericAppComponent()
    : commandManager (std::make_unique<juce::ApplicationCommandManager>()),
      updateCheck (std::make_unique<UpdateCheck> (currentVersion, [this] (const juce::String& page) { openUrl (page); }))
{
    processMainComponent = this;
    cropFlow = std::make_unique<quillet::app::CropFlow> (static_cast<quillet::app::CropFlow::Owner&> (*this));
    panels = std::make_unique<quillet::app::PanelFlow> (*this);
    documentFlow = std::make_unique<quillet::app::DocumentFlow> (*this);
    SxToolOwnerCallback::setInstance (this);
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
    writeQueue.reset(); // finishes pending writes
    cropFlow.reset();
    panels.reset();
    updateCheck.reset();
    stopTimer (quillet::app::ProjectSaveFlow::saveTimerId);
    projectSaveFlow.reset();
    documentFlow.reset();

    // The effects belong to the process-wide registry: take their pages and
    // tools down while the panel that shows them exists, then give them back
    // so that nothing there points at this component any more.
    setCurrentTool (nullptr);
    tools.releasePanTool();
    if (layout != nullptr)
        layout->getEffectPanel().clearLayer();
    for (auto* category : effectCategories)
        for (auto* effect : category->effects)
        {
            effect->destroyControls();
            if (layerManager != nullptr)
                layerManager->removeLayer (effect);
            effect->callback = nullptr;
            LayerRegistry::effects().unregisterPrototype (effect);
        }
    effectCategories.clear();
    currentEffect = nullptr;
    layout.reset();
    if (documentView != nullptr)
        removeChildComponent (documentView.get());
    documentView.reset();
    layerManager.reset();
    document.replaceWorkingImage (nullptr);

    setApplicationCommandManagerToWatch (nullptr);
    removeKeyListener (commandManager->getKeyMappings());
    commandManager->setFirstCommandTarget (nullptr);
    tooltipWindow.reset();
    setLookAndFeel (nullptr);
    if (settings != nullptr)
        settings->saveIfNeeded();
    if (processMainComponent == this)
        processMainComponent = nullptr;
    if (SxToolOwnerCallback::getInstance() == this)
        SxToolOwnerCallback::setInstance (nullptr);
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

    createSettings();
    if (auto* userSettings = getSettings())
    {
        useImageLocation = userSettings->getBoolValue (keys::useImageLocation, true);
        lastVersionNumber = userSettings->getIntValue (keys::lastVersionNumber, 0);
        userSettings->setValue (keys::lastVersionNumber, currentVersion);
        userSettings->saveIfNeeded();
    }

    layerManager = std::make_unique<LayerManager> (this);
    registerEffects();
    projectSaveFlow = std::make_unique<quillet::app::ProjectSaveFlow> (*this);

    documentView = std::make_unique<GenericAppDocument>();
    documentView->setSettings (getSettings());
    documentView->setLayerManager (layerManager.get());
    addAndMakeVisible (*documentView);
    tools.setPanTool (quillet::app::ToolState::createPanTool());
    writeQueue = std::make_unique<ImageWriteQueue> (&alertSaveFailure);
    renderScheduler = std::make_unique<RenderScheduler> (*layerManager, *documentView, *this,
                                                         static_cast<RenderSchedulerCallback&> (*this));
    document.setRenderScheduler (renderScheduler.get());
    SxBoundsText::apply (*documentView, "30, 34, left+parent.width - 300, top+parent.height - 150");

    loadColorHistory();
    hostSession.start (supportsHostPlugins());

    // A background look at the version feed; silent unless there is news.
    checkForUpdates (false);
}

void GenericAppComponent::checkForUpdates (bool userAsked)
{
    const auto* userSettings = getSettings();
    const auto feed = userSettings != nullptr
                          ? userSettings->getValue (keys::updateFeedAddress, quillet::app::productLinks::updateFeed)
                          : juce::String (quillet::app::productLinks::updateFeed);
    if (feed.isEmpty() && ! userAsked)
        return;
    updateCheck->start (feed, userAsked);
}

EffectCategory& GenericAppComponent::effectCategoryForRegistering()
{
    if (auto* category = effectCategories[juce::jmax (0, selectedCategory)])
        return *category;

    auto* category = effectCategories.add (new EffectCategory());
    category->name = getProductName();
    category->icon = SxPanelImages::applicationIcon().rescaled (128, 128, juce::Graphics::highResamplingQuality);
    return *category;
}

void GenericAppComponent::createSettings()
{
    // The framework puts Linux settings in ~/<folderName>/; an absolute folder
    // name places them in the per-user configuration folder instead.
    juce::PropertiesFile::Options options;
    options.applicationName = getProductName();
    options.filenameSuffix = "plist";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = quillet::platform::applicationConfigFolder (getProductName()).getFullPathName();
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    settings = std::make_unique<juce::ApplicationProperties>();
    settings->setStorageParameters (options);
    // The framework's "common" settings resolve to this same file here, read
    // once at start: as a fallback they would bring back the start-up value
    // of every key removed since (the fresh-project count among them).
    if (auto* userSettings = settings->getUserSettings())
        userSettings->setFallbackPropertySet (nullptr);
}

juce::PropertiesFile* GenericAppComponent::getSettings() const
{
    return settings != nullptr ? settings->getUserSettings() : nullptr;
}

void GenericAppComponent::createContent()
{
    setSize (1024, 768);
    document.contentCreated();
    applyToolTipSetting();

    layout = std::make_unique<quillet::app::MainLayout> (*this, isHostSession(), *this, layerManager.get());
    SxBoundsText::apply (*documentView, quillet::app::MainLayout::documentViewBounds);
    documentView->toBehind (&layout->getEffectPanel());
    applyControlState();
}

void GenericAppComponent::applyToolTipSetting()
{
    auto* userSettings = getSettings();
    const bool show = userSettings == nullptr || userSettings->getBoolValue (keys::showToolTips, true);
    if (show && tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
        tooltipWindow->setLookAndFeel (&mainLookAndFeel);
    }
    else if (! show)
        tooltipWindow.reset();
}

void GenericAppComponent::finishContent()
{
    // The category the user worked in last time, by its place in the list.
    const auto* userSettings = getSettings();
    const int last = userSettings != nullptr ? userSettings->getIntValue (keys::lastCategory, 0) : 0;
    const auto* category = effectCategories[last];
    selectCategory (category != nullptr ? category->name : juce::String(), 0, false);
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

void GenericAppComponent::saveOrApply()
{
    if (isHostSession())
        return applyToHost();
    documentFlow->savePhoto();
}

bool GenericAppComponent::prepareDocument (bool markFresh)
{
    if (! documentFlow->installWorkingImage (markFresh))
        return false;
    renderNow();
    startUndoHistory();
    return true;
}

void GenericAppComponent::startUndoHistory()
{
    // The base state every undo comes back to.
    undoStore.resetUndo();
    pushUndo();
}

bool GenericAppComponent::isRendering() const
{
    return renderScheduler != nullptr && renderScheduler->isRendering();
}

bool GenericAppComponent::isRenderingFullSize() const
{
    return renderScheduler != nullptr && renderScheduler->isRenderingFullSize();
}

bool GenericAppComponent::isBusyWithModalOperation() const
{
    return documentView != nullptr && documentView->isBusy();
}

void GenericAppComponent::previewCompleted()
{
    hostSession.previewCompleted();
    if (onlineExtras != nullptr)
        onlineExtras->previewCompleted();
}

void GenericAppComponent::renderingEnded()
{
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
    documentView->setImage (on || result == nullptr ? renderScheduler->getPreviewSource() : result);
}

bool GenericAppComponent::confirmQuit()
{
    using Step = quillet::app::HostSession::QuitStep;
    const auto step = hostSession.requestQuit (isRendering());
    if (step == Step::waitForRender)
        return false;
    documentFlow->finishPendingWrites();
    if (step == Step::askHost)
        return askHostQuitQuestion();
    unEditedPhotoFile().deleteFile();
    return true;
}

juce::File GenericAppComponent::unEditedPhotoFile() const
{
    return quillet::platform::applicationDataFolder (getProductName()).getChildFile ("origBeforeEdit.tmp");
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
        state.held = isInToolMode() || juce::Component::getNumCurrentlyModalComponents() > 0
                     || (isImageLoaded() && ! controlsEnabled);
        layout->applyControlState (state);
    }
    commandManager->commandStatusChanged();
}

void GenericAppComponent::beginToolMode (SxTool* tool)
{
    disableControls();
    tools.beginToolMode (tool);
    applyControlState();
}

void GenericAppComponent::endToolMode()
{
    if (tools.endToolMode())
        enableControlsAfterModalPanels();
}

juce::Component* GenericAppComponent::getDocumentView()
{
    return documentView.get();
}

void GenericAppComponent::setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback* intercept)
{
    if (documentView != nullptr)
        documentView->setMouseIntercept (intercept);
}

void GenericAppComponent::redrawDocumentRegion (const InclusiveRect& region)
{
    if (renderScheduler != nullptr)
        renderScheduler->renderRegion (region, false);
}

float GenericAppComponent::getScale()
{
    const auto* source = layerManager != nullptr && layerManager->getSourceLayer() != nullptr
                             ? layerManager->getSourceLayer()->getPhoto()
                             : nullptr;
    if (getWorkingImage() == nullptr || source == nullptr || source->isEmpty())
        return 1.0f;
    return (float) juce::jmax (source->width, source->height) / 1024.0f;
}

//==============================================================================
void GenericAppComponent::selectCategory (const juce::String& name, int effectIndex, bool render)
{
    int index = 0;
    for (int i = 0; i < effectCategories.size(); ++i)
        if (effectCategories[i]->name.equalsIgnoreCase (name))
        {
            index = i;
            break;
        }
    if (index == selectedCategory || effectCategories[index] == nullptr)
        return;

    selectedCategory = index;
    if (auto* userSettings = getSettings())
        userSettings->setValue (keys::lastCategory, index);
    selectEffect (effectIndex, render);
}

void GenericAppComponent::selectEffect (int index, bool render)
{
    auto* category = effectCategories[selectedCategory];
    auto* effect = category != nullptr ? category->effects[index] : nullptr;
    if (effect == nullptr || effect == currentEffect)
        return;

    if (currentEffect != nullptr)
    {
        if (layout != nullptr)
            layout->getEffectPanel().clearLayer();
        currentEffect->destroyControls();
        layerManager->removeLayer (currentEffect);
    }
    setCurrentTool (nullptr);

    effect->callback = this;
    layerManager->appendLayer (effect);
    currentEffect = effect;
    layerManager->selectLayer (effect, true);
    layerManager->markDirtyFrom (effect, render);

    if (hostSession.isReplayRunning() || layout == nullptr)
        return;

    effect->createControls();
    effect->createTools();
    layout->getEffectPanel().showLayer (*effect);
    layout->getToolTabs().rebuildTools (true, true);
    applyControlState();
}

//==============================================================================
void GenericAppComponent::openUrl (const juce::String& address)
{
    if (quillet::platform::launchAddress (address))
        return;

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
    stopTimer (timerId);
    if (timerId == fitAfterOpenTimerId && documentView != nullptr)
        documentView->fit (false);
    else if (timerId == quillet::app::ProjectSaveFlow::saveTimerId && projectSaveFlow != nullptr)
        projectSaveFlow->runPendingSave();
}
