#include "app/GenericAppComponent.h"

#include "app/AboutBox.h"
#include "app/AppSettingsKeys.h"
#include "app/GenericAppDocument.h"
#include "app/HostBridge.h"
#include "app/MainLayout.h"
#include "app/OnlineExtras.h"
#include "app/OpenCommandLine.h"
#include "app/OpenEventLog.h"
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
}

GenericAppComponent::GenericAppComponent()
    : commandManager (std::make_unique<juce::ApplicationCommandManager>()),
      updateCheck (std::make_unique<UpdateCheck> (currentVersion, [this] (const juce::String& page) { openUrl (page); }))
{
    processMainComponent = this;
    cropFlow = std::make_unique<quillet::app::CropFlow> (static_cast<quillet::app::CropFlow::Owner&> (*this));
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
    panelAnimator.cancelAllAnimations (false);
    preferences.reset();
    updateCheck.reset();
    stopTimer (effectPanelClosedTimerId);
    stopTimer (effectPanelOpenedTimerId);
    stopTimer (quillet::app::ProjectSaveFlow::saveTimerId);
    projectSaveFlow.reset();
    projectChooser.reset();

    // The effects belong to the process-wide registry: take their pages and
    // tools down while the panel that shows them exists, then give them back
    // so that nothing there points at this component any more.
    setCurrentTool (nullptr);
    panTool.reset();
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
    if (workingImage != nullptr)
        workingImage->release();

    setApplicationCommandManagerToWatch (nullptr);
    removeKeyListener (commandManager->getKeyMappings());
    commandManager->setFirstCommandTarget (nullptr);
    tooltipWindow.reset();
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
    panTool = createPanTool();
    panTool->setToolOwner (this);
    writeQueue = std::make_unique<ImageWriteQueue> ([this] (const juce::File& target, const juce::Result& result) {
        if (result.wasOk())
            return;
        auto* alert = new SxAlertComponent ("saveFailedAlert", "Cannot Save Picture",
                                            "\"" + target.getFileName() + "\" could not be written: " + result.getErrorMessage(), nullptr);
        if (! alert->show())
            delete alert;
    });
    renderScheduler = std::make_unique<RenderScheduler> (*layerManager, *documentView, *this,
                                                         static_cast<RenderSchedulerCallback&> (*this));
    SxBoundsText::apply (*documentView, "30, 34, left+parent.width - 300, top+parent.height - 150");

    loadColorHistory();
    startHostSession();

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
    if (auto* userSettings = getSettings())
    {
        userSettings->setValue (keys::freshProject, true);
        userSettings->saveIfNeeded();
    }
    applyToolTipSetting();

    layout = std::make_unique<quillet::app::MainLayout> (*this, isHostSession(), *this, layerManager.get());
    layout->getToolTabs().setToolOwner (this);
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
    restorePanels();
    startBackgroundWarmUp();
    startOnlineExtras();
    // The preset and effect panels, the host picture and the notifications
    // join this phase as they arrive; until then the program is ready here.
    fullyInitialised = true;
    beginHostImageLoading();
}

//==============================================================================
bool GenericAppComponent::isBusyForOpening() const
{
    return ! fullyInitialised || toolMode || isRendering() || juce::Component::getNumCurrentlyModalComponents() > 0;
}

void GenericAppComponent::openCommandLine (const juce::String& commandLine)
{
    using Kind = quillet::app::OpenRequest::Kind;
    const auto request = quillet::app::interpretOpenCommandLine (commandLine, getProjectExtension(),
                                                                 juce::File::getCurrentWorkingDirectory());
    switch (request.kind)
    {
        case Kind::project:
            quillet::app::logOpenEvent ("project", request.file.getFullPathName());
            openProject (request.file);
            break;
        case Kind::image:
            quillet::app::logOpenEvent ("image", request.file.getFullPathName());
            openImage (request.file, true);
            break;
        case Kind::nothing:
            quillet::app::logOpenEvent ("nothing", commandLine);
            break;
    }
}

bool GenericAppComponent::openImage (const juce::File& file, bool userAction)
{
    namespace input = quillet::app::photoInput;
    if (renderScheduler->isRendering())
        return false;

    // Read first: a file that cannot be read leaves the document, the
    // settings and the title as they were.
    auto photo = input::read (file);
    if (photo.image == nullptr)
    {
        showCannotOpen (file, photo.error);
        return false;
    }

    if (workingImage != nullptr)
        workingImage->release();
    workingImage = photo.image;
    photoProperties = photo.properties;
    currentImageFile = file;

    if (auto* userSettings = getSettings())
    {
        userSettings->setValue (keys::imagePath, file.getFullPathName());
        userSettings->setValue (keys::freshProject, true);
        userSettings->removeValue (keys::freshProjectUndoCount);
        userSettings->setValue (keys::needsToLoadImagePath, juce::String());
        userSettings->saveIfNeeded();
    }
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (file.getFileName());

    uneditedCopy = input::writeUneditedCopy (*workingImage);
    cropFlow->forgetCrop();
    prepareDocument (false);
    if (userAction)
        startTimer (fitAfterOpenTimerId, fitAfterOpenMs);
    return true;
}

void GenericAppComponent::showCannotOpen (const juce::File& file, const juce::String& reason)
{
    auto* alert = new SxAlertComponent ("openImageAlert", "Cannot Open Photo",
                                        "\"" + file.getFileName() + "\" could not be opened. " + reason, nullptr);
    if (! alert->show())
        delete alert;
}

juce::File GenericAppComponent::getSaveFolder() const
{
    const auto* userSettings = getSettings();
    if (useImageLocation && currentImageFile.getParentDirectory().isDirectory())
        return currentImageFile.getParentDirectory();
    const juce::File last (userSettings != nullptr ? userSettings->getValue (keys::lastDirectoryForSave) : juce::String());
    if (juce::File::isAbsolutePath (last.getFullPathName()) && last.isDirectory())
        return last;
    return juce::File::getSpecialLocation (juce::File::userPicturesDirectory).isDirectory()
               ? juce::File::getSpecialLocation (juce::File::userPicturesDirectory)
               : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void GenericAppComponent::saveOrApply()
{
    if (isHostSession())
        return applyToHost();
    if (workingImage == nullptr || isRendering() || ! renderFullSize())
        return;
    auto* full = renderScheduler->getFullResult();
    if (full == nullptr)
        return;

    tooltipWindow.reset();
    const auto choice = ImageSavePanel::runModal (this, getSaveFolder(), currentImageFile.getFileName());
    if (choice.has_value())
    {
        if (auto* userSettings = getSettings())
            userSettings->setValue (keys::lastDirectoryForSave, choice->target.getParentDirectory().getFullPathName());

        // JPEG has no transparency: whatever the extension, it goes on white.
        if (choice->format == quillet::platform::ImageFileFormat::jpeg)
            flattenOntoColour (full, 0xFFFFFFFFu);
        ImageWriteQueue::Job job;
        job.image = full->toDecodedImage();
        job.image.properties = photoProperties;
        job.image.properties.iccProfile.clear(); // the pixels are sRGB now
        job.format = choice->format;
        job.quality = choice->quality;
        job.target = choice->target;
        writeQueue->add (std::move (job));
    }
    renderScheduler->releaseFullResult();
    applyToolTipSetting();
}

void GenericAppComponent::print()
{
    if (workingImage == nullptr || documentView == nullptr || isRendering() || ! renderFullSize())
        return;
    auto* full = renderScheduler->getFullResult();
    auto picture = full != nullptr ? full->toDecodedImage() : quillet::platform::DecodedImage();
    renderScheduler->releaseFullResult();
    quillet::app::PrintFlow (*documentView, *this).run (picture, currentImageFile.getFileNameWithoutExtension());
}

void GenericAppComponent::finishPendingWrites()
{
    if (writeQueue == nullptr || writeQueue->getPendingCount() == 0 || documentView == nullptr)
        return;
    struct SaveFileActivityWindow : public ThreadedActivityWindow
    {
        SaveFileActivityWindow (juce::Component& view, SxModalHost& host, ImageWriteQueue& queueToWaitFor)
            : ThreadedActivityWindow ("Saving...", 10000, view, host), queue (queueToWaitFor)
        {
        }
        void run() override { queue.waitUntilIdle(); }
        ImageWriteQueue& queue;
    } window (*documentView, *this, *writeQueue);
    window.runWindow();
}

juce::File GenericAppComponent::getDefaultsFile() const
{
    return quillet::platform::applicationConfigFolder (getProductName()).getChildFile ("Defaults.plist");
}

void GenericAppComponent::getPhoto()
{
    if (photoChooser != nullptr || isBusyForOpening())
        return;
    namespace input = quillet::app::photoInput;
    // JUCE's own chooser: the same on every desktop, and testable.
    photoChooser = std::make_unique<juce::FileChooser> ("Get Photo", input::lastChooserFolder (getDefaultsFile()),
                                                        input::chooserPatterns, false);
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    photoChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser) {
        const auto chosen = chooser.getResult();
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<GenericAppComponent> (this)] {
            if (safe != nullptr)
                safe->photoChooser.reset();
        });
        if (chosen == juce::File())
            return;
        quillet::app::photoInput::rememberChooserFolder (getDefaultsFile(), chosen.getParentDirectory());
        if (chosen.existsAsFile())
            openImage (chosen, false);
    });
}

bool GenericAppComponent::prepareDocument (bool markFresh)
{
    if (! installWorkingImage (markFresh))
        return false;
    renderNow();
    // The base state every undo comes back to.
    undoStore.resetUndo();
    pushUndo();
    return true;
}

bool GenericAppComponent::installWorkingImage (bool markFresh)
{
    if (workingImage == nullptr || ! renderScheduler->setWorkingImage (workingImage))
        return false;
    if (markFresh)
        if (auto* userSettings = getSettings())
        {
            userSettings->setValue (keys::freshProject, true);
            userSettings->removeValue (keys::freshProjectUndoCount);
        }

    layerManager->sourceReplaced();
    if (currentEffect == nullptr)
        selectEffect (0, false);
    // A new photo: the effect starts over with a cleared mask of its size
    // (the first effect is only now in the stack, so it needs telling too).
    if (currentEffect != nullptr)
        currentEffect->releaseImages();
    showingOriginal = false;
    documentView->setImage (renderScheduler->getPreviewSource());
    documentView->fit (false);

    if (! firstDocumentPrepared)
    {
        firstDocumentPrepared = true;
        imageLoaded = true;
        enableControls();
        resized();
    }
    return true;
}

void GenericAppComponent::requestRender (bool showActivity, std::optional<InclusiveRect> region)
{
    renderScheduler->requestRender (showActivity, region);
}

bool GenericAppComponent::renderFullSize()
{
    return renderScheduler->renderFullSize();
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
    return modalOperationRunning || (documentView != nullptr && documentView->isBusy());
}

void GenericAppComponent::previewCompleted()
{
    hostPreviewCompleted();
    if (onlineExtras != nullptr)
        onlineExtras->previewCompleted();
}

void GenericAppComponent::renderingEnded()
{
    if (quitAfterRender)
    {
        quitAfterRender = false;
        if (auto* application = juce::JUCEApplication::getInstance())
            application->systemRequestedQuit();
    }
}

void GenericAppComponent::showOriginal (bool on)
{
    if (documentView == nullptr || renderScheduler->getPreviewSource() == nullptr)
        return;
    showingOriginal = on;
    auto* result = renderScheduler->getPreviewResult();
    documentView->setImage (on || result == nullptr ? renderScheduler->getPreviewSource() : result);
}

SxImageRgbaBytes* GenericAppComponent::getStackInputImage()
{
    return renderScheduler != nullptr ? renderScheduler->getPreviewSource() : nullptr;
}

SxImageRgbaBytes* GenericAppComponent::getCurrentResult()
{
    return renderScheduler != nullptr ? renderScheduler->getPreviewResult() : nullptr;
}

void GenericAppComponent::openFiles (const juce::StringArray& paths)
{
    if (paths.isEmpty() || isBusyForOpening() || openPhotosFiles (paths))
        return;
    const auto photo = quillet::app::photoInput::firstOpenablePhoto (paths);
    if (photo != juce::File())
        openImage (photo, false);
    else
        showCannotOpen (juce::File::isAbsolutePath (paths[0]) ? juce::File (paths[0]) : juce::File::getCurrentWorkingDirectory().getChildFile (paths[0]),
                        "It is not a photo Quillet Art can open (JPEG, PNG, TIFF, PSD, BMP, NEF or CR2).");
}

bool GenericAppComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return ! isHostSession()
           && quillet::app::firstDroppedFile (files, getProjectExtension(), juce::File::getCurrentWorkingDirectory()).kind
                  != quillet::app::OpenRequest::Kind::nothing;
}

void GenericAppComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // Nothing replaces the document while a render, a tool mode or a dialog holds it.
    if (isHostSession() || isBusyForOpening())
        return;
    using Kind = quillet::app::OpenRequest::Kind;
    const auto dropped = quillet::app::firstDroppedFile (files, getProjectExtension(), juce::File::getCurrentWorkingDirectory());
    if (dropped.kind == Kind::project)
        openProject (dropped.file);
    else if (dropped.kind == Kind::image)
        openImage (dropped.file, false);
}

bool GenericAppComponent::confirmQuit()
{
    quitRequested = true;
    // A render in progress ends first; the quit follows it.
    if (isRendering())
    {
        quitAfterRender = true;
        return false;
    }
    finishPendingWrites();
    if (isHostSession())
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
    if (toolMode || ! imageLoaded || juce::Component::getNumCurrentlyModalComponents() > 0)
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
    if (imageLoaded)
        enableControls();
    else
        applyControlState();
}

void GenericAppComponent::applyControlState()
{
    if (layout != nullptr)
    {
        quillet::app::ControlState state;
        state.imageLoaded = imageLoaded;
        state.hasProductsPage = juce::String (quillet::app::productLinks::productsPage).isNotEmpty();
        state.held = toolMode || juce::Component::getNumCurrentlyModalComponents() > 0
                     || (imageLoaded && ! controlsEnabled);
        layout->applyControlState (state);
    }
    commandManager->commandStatusChanged();
}

void GenericAppComponent::beginToolMode (SxTool* tool)
{
    disableControls();
    toolMode = true;
    toolModeTool = tool;
    applyControlState();
}

void GenericAppComponent::endToolMode()
{
    if (! toolMode)
        return;
    toolMode = false;
    toolModeTool = nullptr;
    if (imageLoaded)
        enableControls();
    else
        applyControlState();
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

void GenericAppComponent::render (bool showActivity, std::optional<InclusiveRect> region)
{
    requestRender (showActivity, region);
}

void GenericAppComponent::renderRequested()
{
    renderNow();
}

float GenericAppComponent::getScale()
{
    const auto* source = layerManager != nullptr && layerManager->getSourceLayer() != nullptr
                             ? layerManager->getSourceLayer()->getPhoto()
                             : nullptr;
    if (workingImage == nullptr || source == nullptr || source->isEmpty())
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

    if (hostReplayRunning || layout == nullptr)
        return;

    effect->createControls();
    effect->createTools();
    layout->getEffectPanel().showLayer (*effect);
    layout->getToolTabs().rebuildTools (true, true);
    applyControlState();
}

//==============================================================================
void GenericAppComponent::restorePanels()
{
    auto* userSettings = getSettings();
    if (layout == nullptr || userSettings == nullptr)
        return;
    if (userSettings->getBoolValue (keys::effectControlComponentOpened, true) && ! layout->isEffectPanelOpen())
        openEffectPanel();
}

void GenericAppComponent::openEffectPanel()
{
    layout->beginOpeningEffectPanel (panelAnimator);
    rememberEffectPanel (true);
    startTimer (effectPanelOpenedTimerId, quillet::app::MainLayout::effectPanelSlideMs);
}

void GenericAppComponent::closeEffectPanel()
{
    layout->beginClosingEffectPanel (panelAnimator);
    rememberEffectPanel (false);
    startTimer (effectPanelClosedTimerId, quillet::app::MainLayout::effectPanelSlideMs);
}

void GenericAppComponent::rememberEffectPanel (bool open)
{
    if (auto* userSettings = getSettings())
    {
        userSettings->setValue (keys::effectControlComponentOpened, open);
        userSettings->saveIfNeeded();
    }
}

void GenericAppComponent::showAbout()
{
    const auto version = juce::JUCEApplication::getInstance() != nullptr
                             ? juce::JUCEApplication::getInstance()->getApplicationVersion()
                             : juce::String (quillet::version::text);
    auto* about = new AboutBox (getProductName(), getMakerName(), version);
    addAndMakeVisible (about, -1);
    about->setCentrePosition (getLocalBounds().getCentre());
    // Centred over the picture once the panels it refers to exist.
    SxBoundsText::apply (*about, AboutBox::boundsText);
    adoptPiece (about);
}

void GenericAppComponent::openPreferences()
{
    if (preferences != nullptr || getSettings() == nullptr)
        return;

    preferences = std::make_unique<SxPreferenceComponent> (*getSettings(), *this);
    preferences->setSize (450, 235);
    addAndMakeVisible (*preferences, -1);
    SxBoundsText::apply (*preferences, "(parent.width / 2) - (width / 2), -236, left+450, top+235");
    const auto from = preferences->getBounds();
    panelAnimator.animateComponent (preferences.get(), from.withY (from.getY() + from.getHeight() - 25), 1.0f,
                                    preferencesSlideMs, false, 0.5, 0.0, EaseType::backOut);
    showModalPanel (preferences.get(), true);
}

void GenericAppComponent::closePreferences()
{
    if (preferences == nullptr || preferencesClosing)
        return;

    preferencesClosing = true;
    const auto from = panelAnimator.getComponentDestination (preferences.get());
    panelAnimator.animateComponent (preferences.get(), from.withY (-from.getHeight() - 1), 1.0f, preferencesSlideMs,
                                    false, 0.5, 0.0, EaseType::backIn);
    startTimer (preferencesGoneTimerId, preferencesSlideMs);
}

void GenericAppComponent::setToolTipsShown (bool)
{
    applyToolTipSetting();
}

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

    if (handleHostTimer (timerId))
        return;
    if (timerId == fitAfterOpenTimerId && documentView != nullptr)
        documentView->fit (false);
    else if (timerId == quillet::app::ProjectSaveFlow::saveTimerId && projectSaveFlow != nullptr)
        projectSaveFlow->runPendingSave();
    else if (timerId == effectPanelClosedTimerId && layout != nullptr)
        layout->finishClosingEffectPanel (panelAnimator);
    else if (timerId == effectPanelOpenedTimerId && layout != nullptr)
        layout->finishOpeningEffectPanel();
    else if (timerId == preferencesGoneTimerId && preferences != nullptr)
    {
        // Through the modal rule, so the controls come back with it.
        panelAnimator.cancelAnimation (preferences.get(), false);
        dismissModalPanel (preferences.get());
        removeChildComponent (preferences.get());
        preferences.reset();
        preferencesClosing = false;
    }
}
