#pragma once

#include "app/AppCommands.h"
#include "app/CropFlow.h"
#include "app/DocumentFlow.h"
#include "app/DocumentState.h"
#include "app/EffectFlow.h"
#include "app/HostSession.h"
#include "app/ImageWriteQueue.h"
#include "app/OpenRequestQueue.h"
#include "app/PanelFlow.h"
#include "app/PhotoInput.h"
#include "app/RenderScheduler.h"
#include "app/ShareMenu.h"
#include "app/ToolState.h"
#include "app/UpdateCheck.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManagerCallback.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "platform/AppFolders.h"
#include "platform/ImageProperties.h"
#include "ui/ColorHistoryAddon.h"
#include "ui/SxMainLookAndFeel.h"
#include "ui/SxModalHost.h"
#include "ui/SxPreferenceComponent.h"
#include "QuilletVersion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

class GenericAppDocument;
class HostBridge;
class Layer;
class PresetBrowserController;
class LayerManager;

namespace quillet::app
{
class MainLayout;
class OnlineExtras;
class ProjectSaveFlow;
}

/** The main window's content: the document, its settings, its commands and
    menus, and the operations the rest of the application shell calls. The
    product answers a fixed set of questions through the virtual getters. */
class GenericAppComponent : public juce::ImageComponent,
                            public LayerManagerCallback,
                            public LayerCallback,
                            public juce::MultiTimer,
                            public juce::Button::Listener,
                            public juce::FileDragAndDropTarget,
                            public juce::MenuBarModel,
                            public juce::ApplicationCommandTarget,
                            public SxModalHost,
                            public SxPreferenceHost,
                            public SxToolOwnerCallback,
                            public ColorHistoryAddon,
                            private RenderSchedulerCallback,
                            private quillet::app::CropFlow::Owner,
                            private quillet::app::HostSession::Owner,
                            private quillet::app::ToolState::Owner,
                            public quillet::app::OpenRequestQueue::Target
{
public:
    /** Ids of the one-shot timers that finish the effect panel's moves. */
    static constexpr int effectPanelClosedTimerId = 100;
    static constexpr int effectPanelOpenedTimerId = 101;
    /** Id of the one-shot timer that removes the preferences after their slide. */
    static constexpr int preferencesGoneTimerId = 601;
    static constexpr int preferencesSlideMs = 300;
    /** Id of the one-shot timer that fits the view after a photo opened. */
    static constexpr int fitAfterOpenTimerId = 8200;
    static constexpr int fitAfterOpenMs = 1500;
    /** Ids of the host session's one-shot timers: the host picture loads
        325 ms after start-up; Photos' adjustment data 100 ms after the first
        preview. */
    static constexpr int hostImageTimerId = quillet::app::HostSession::hostImageTimerId;
    static constexpr int hostImageDelayMs = quillet::app::HostSession::hostImageDelayMs;
    static constexpr int photosDataTimerId = quillet::app::HostSession::photosDataTimerId;
    static constexpr int photosDataDelayMs = quillet::app::HostSession::photosDataDelayMs;
    /** Id of the one-shot timer that runs the last start-up phase. */
    static constexpr int initialisationTimerId = 1000;
    /** This version packed as major * 65536 + minor * 256 + patch. */
    static constexpr int currentVersion = quillet::version::packed;
    /** Grey behind all panels. */
    static juce::Colour backgroundColour() { return juce::Colour (120, 120, 120); }

    GenericAppComponent();
    ~GenericAppComponent() override;

    /** The main component of the process, or null. */
    static GenericAppComponent* getInstance();

    // Start-up, in calling order.
    virtual void initialiseComponent();
    virtual void createContent();
    virtual void finishContent();
    virtual void initialisationComplete();

    // Product answers.
    virtual juce::String getProductName() const { return "GenericApp"; }
    virtual juce::String getMakerName() const { return {}; }
    virtual juce::String getBundleIdentifier() const { return {}; }
    virtual juce::String getProjectExtension() const { return {}; }
    virtual juce::String getShareHashtag() const { return {}; }
    virtual juce::String getInfoPageUrl() const { return {}; }
    /** Where "Email Support" writes to; empty leaves the entry off. */
    virtual juce::String getSupportAddress() const { return {}; }
    /** The maker's social page ("Follow Us"); empty leaves the entry off. */
    virtual juce::String getSocialPageUrl() const { return {}; }
    virtual bool supportsHostPlugins() const { return false; }
    virtual bool usesLayeredPresets() const { return false; }
    virtual bool showsProjectMenuItems() const { return false; }
    virtual bool showsNewProjectItem() const { return false; }
    virtual bool showsRevealPresetFolderItem() const { return false; }
    virtual bool showsManualRenderControls() const { return false; }
    virtual bool showsCropButtonAlone() const { return false; }
    virtual bool showsOriginalButton() const { return false; }
    virtual bool centresToolBarRow() const { return false; }
    virtual bool usesCategoryPresetBrowser() const { return false; }

    /** Background work worth doing once the window is up (product's). */
    virtual void startBackgroundWarmUp() {}

    // Effects.
    /** Registers the product's effects into the effect categories. */
    virtual void registerEffects() {}
    /** Selects the first category of that name (ignoring case; position 0
        when none matches) and its effect at effectIndex. */
    void selectCategory (const juce::String& name, int effectIndex, bool render) { effects->selectCategory (name, effectIndex, render); }
    /** Makes the selected category's effect at index the stack's effect
        layer and shows its controls; nothing when it already is. */
    void selectEffect (int index, bool render) { effects->selectEffect (index, render); }
    const juce::OwnedArray<EffectCategory>& getEffectCategories() const noexcept { return effects->getCategories(); }
    int getSelectedCategoryIndex() const noexcept { return effects->getSelectedCategoryIndex(); }
    Layer* getCurrentEffect() const noexcept { return effects->getCurrentEffect(); }
    LayerManager& getLayerManager() noexcept { return *layerManager; }
    GenericAppDocument* getDocument() const noexcept { return documentView.get(); }
    /** The window's bars, buttons and panels; null before createContent. */
    quillet::app::MainLayout* getLayout() const noexcept { return layout.get(); }

    // Documents.
    /** Opens a photo. It is read first: when it cannot be, an alert says
        why and the document stays as it was (false). */
    virtual bool openImage (const juce::File& file, bool userAction) { return documentFlow->openImage (file, userAction); }
    /** The alert "Cannot Open Photo" naming the file and the reason. */
    void showCannotOpen (const juce::File& file, const juce::String& reason) { quillet::app::DocumentFlow::showCannotOpen (file, reason); }
    /** Running alone: the full-size render, the save panel, and the picture
        written in the background. */
    virtual void saveOrApply() { isHostSession() ? applyToHost() : documentFlow->savePhoto(); }
    /** The full-size render sent to a printer chosen in the Print dialog. */
    void print() { documentFlow->print(); }
    /** Where the save panel opens. */
    juce::File getSaveFolder() const { return document.getSaveFolder (useImageLocation); }
    ImageWriteQueue& getWriteQueue() noexcept { return *writeQueue; }
    /** The Get Photo chooser; the chosen photo opens. */
    void getPhoto() { documentFlow->getPhoto(); }
    /** The chooser while it shows (tests), else null. */
    juce::FileChooser* getPhotoChooser() const noexcept { return documentFlow->getPhotoChooser(); }
    /** Where the Get Photo chooser keeps its folder. */
    juce::File getDefaultsFile() const { return documentFlow->getDefaultsFile(); }
    const juce::File& getImageFile() const noexcept { return document.getImageFile(); }
    const quillet::platform::ImageProperties& getPhotoProperties() const noexcept { return document.getPhotoProperties(); }
    quillet::app::DocumentState& getDocumentState() noexcept { return document; }
    quillet::app::HostSession& getHostSession() noexcept { return hostSession; }
    quillet::app::ToolState& getToolState() noexcept { return tools; }
    /** Settles unsaved changes (the save question), then reads the project
        and, only when all of it could be read, makes it the document. A file
        that cannot be read gives an alert; the document stays (false). */
    virtual bool openProject (const juce::File& file);
    /** The open-project panel (".nvp", ".nvr"); the chosen project opens. */
    void showOpenProjectPanel() { documentFlow->showOpenProjectPanel(); }
    /** The panel while it shows (tests), else null. */
    juce::FileChooser* getProjectChooser() const noexcept { return documentFlow->getProjectChooser(); }
    /** Saves in place when the document is a project, else asks where;
        continueAfterSave opens "NeedsToLoadImagePath" once that is done. */
    void saveProject (bool continueAfterSave);
    quillet::app::ProjectSaveFlow& getProjectSaveFlow() noexcept { return *projectSaveFlow; }
    /** Takes what a project holds from the document (message thread) and
        gives the work that writes it, run on the save window's thread. */
    std::function<juce::Result()> prepareProjectWrite (const juce::File& target) { return documentFlow->prepareProjectWrite (target); }

    // Undo: settings snapshots of the current effect (EffectFlow).
    virtual void pushUndo() { effects->pushUndo(); }
    virtual void undo() { effects->undo(); }
    virtual void redo() { effects->redo(); }
    const SxUndo& getUndoStore() const noexcept { return effects->getUndoStore(); }
    /** Files handed over (a drop, the system's open request): the first
        photo among them opens; none gives the "Cannot Open Photo" alert. */
    virtual void openFiles (const juce::StringArray& paths) { documentFlow->openFiles (paths); }
    // juce::FileDragAndDropTarget: photos dropped on the window open.
    bool isInterestedInFileDrag (const juce::StringArray& files) override { return documentFlow->isInterestedInFileDrag (files); }
    void filesDropped (const juce::StringArray& files, int, int) override { documentFlow->filesDropped (files); }

    // Quitting and application events.
    /** Asks whether the program may quit now; sets quitRequested. */
    virtual bool confirmQuit();
    virtual void applicationResumed() {}
    virtual void memoryWarningReceived() {}

    /** The crop panel at the crop button, from the unedited photo; running
        alone with a photo only (GenericAppComponentCrop.cpp). */
    virtual void startCrop();
    quillet::app::CropFlow& getCropFlow() noexcept { return *cropFlow; }

    // The online features (GenericAppComponentOnline.cpp).
    virtual void showNews();
    virtual void showNewsletterSignup();
    /** News, notifications, sign-up and send to app; null before the
        window is up (GenericAppComponentOnline.cpp). */
    quillet::app::OnlineExtras* getOnlineExtras() const noexcept { return onlineExtras.get(); }

    // Host sessions (HostSession).
    /** kind 1 asks whether any host is there. */
    bool isHostKind (int kind) const { return hostSession.isHostKind (kind); }
    /** The host bridge of this session; null running alone. */
    HostBridge* getHostBridge() const noexcept { return hostSession.getBridge(); }
    /** A Photos session from now on: Apply rewrites the photo and its adjustment data. */
    void enterPhotosMode() { hostSession.enterPhotosMode(); }
    /** Apply in a host (HostSession::apply). */
    void applyToHost() { hostSession.apply(); }
    /** How a host session ends (tests replace it). */
    std::function<void()>& quitForHost = hostSession.quitForHost;

    /** The command state the command table decides activation from. */
    quillet::app::commands::State getCommandState() const;
    /** Keys reach the panels, the layer and the tools only with a picture
        in the view and no modal piece showing. */
    bool acceptsKeyInput() const;
    /** Shows both panels when either is hidden, else hides both. Ignored
        while either panel is still moving. */
    void togglePanels() { panels->toggle(); }
    /** The save button's list: saving, presets, the maker's pages, support. */
    void showSharePopover();
    SxPopoverComboBox* getSharePopover() const noexcept { return shareMenu != nullptr ? shareMenu->getPopover() : nullptr; }
    /** The user preset folder, created private when missing, in the file browser. */
    void revealPresetFolder();
    /** A mail to the maker's support address with the product and system named. */
    void emailSupport();
    /** Picks an effect of the category at random, shuffles every layer and renders. */
    void randomizeEffect() { effects->randomize(); }

    /** "aboutBox", closed by the next click outside it. */
    void showAbout() { panels->showAbout(); }
    /** Drops the preferences in from above; nothing while they show. */
    void openPreferences() { panels->openPreferences(); }
    SxPreferenceComponent* getPreferences() const noexcept { return panels->getPreferences(); }

    // SxPreferenceHost
    void closePreferences() override { panels->closePreferences(); }
    bool canRebuildDefaultPresets() const override { return presetBrowser != nullptr; }
    void rebuildDefaultPresets() override;
    /** The preset browser's owner; null before finishContent. */
    PresetBrowserController* getPresetBrowser() const noexcept { return presetBrowser.get(); }
    void setToolTipsShown (bool) override { applyToolTipSetting(); }
    void setPresetsOnPhotoShown (bool) override;
    /** Tooltips as "showToolTips" says; hideToolTips takes them away meanwhile. */
    void applyToolTipSetting();
    void hideToolTips() { tooltipWindow.reset(); }
    void setUseImageLocation (bool use) override { useImageLocation = use; }
    bool usesImageLocation() const noexcept { return useImageLocation; }
    bool areToolTipsShown() const noexcept { return tooltipWindow != nullptr; }
    /** The colour history's file follows every change. */
    void colorHistoryChanged() override { saveColorHistory(); }

    /** Asks the version feed in the background; userAsked: always answer. */
    void checkForUpdates (bool userAsked);
    UpdateCheck& getUpdateCheck() noexcept { return *updateCheck; }
    /** Opens a web or mail address in the desktop's application for it. Only
        https: and mailto: addresses are started; anything else, or a failed
        start, gets a short alert. */
    void openUrl (const juce::String& address);

    // SxModalHost: dialogs and alerts are placed in this component.
    juce::Component* getHostComponent() override { return this; }
    juce::Component* getDocumentView() override;
    /** The eyedropper takes the view's mouse while it picks. */
    void setDocumentMouseIntercept (GenericAppDocumentMouseInterceptCallback* intercept) override;
    /** A full-size render or a save holds the window. */
    bool isBusyWithModalOperation() const override;

    /** Gives the controls to the user once an image is shown, unless a tool
        mode or a modal panel holds them. */
    void enableControls();
    /** The tool bar, panels and commands follow the controls' state. */
    void applyControlState();
    void disableControls();
    bool areControlsEnabled() const { return controlsEnabled; }
    /** A modal tool (crop) takes the view: the controls, the tool row and the
        preset panel wait until endToolMode. */
    void beginToolMode (SxTool* tool);
    void endToolMode();
    bool isInToolMode() const noexcept { return tools.isInToolMode(); }
    SxTool* getToolModeTool() const noexcept { return tools.getToolModeTool(); }

    // SxToolOwnerCallback
    SxTool* getCurrentTool() override { return tools.getCurrentTool(); }
    void setCurrentTool (SxTool* tool) override { tools.setCurrentTool (tool); }
    SxTool* getPanTool() override { return tools.getPanTool(); }
    juce::Array<SxTool*> getGlobalTools() override { return tools.getGlobalTools(); }
    void renderToolRegion (const InclusiveRect& region) override { redrawDocumentRegion (region); }
    void toolDeleted (SxTool* tool) override { tools.toolDeleted (tool); }

    // Keys: Space holds the pan tool; others go to the layer, then the tool.
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    /** The Space key went up: the tool it replaced comes back. */
    void spaceReleased() { tools.spaceReleased(); }
    bool isSpaceHeld() const noexcept { return tools.isSpaceHeld(); }

    // Rendering.
    /** A background preview of the region (whole image without one). */
    void requestRender (bool showActivity, std::optional<InclusiveRect> region) { renderScheduler->requestRender (showActivity, region); }
    void renderNow() { requestRender (true, std::nullopt); }
    /** The modal full-size pass before saving, printing or applying. */
    bool renderFullSize() { return renderScheduler->renderFullSize(); }
    bool isRendering() const { return renderScheduler != nullptr && renderScheduler->isRendering(); }
    bool isRenderingFullSize() const { return renderScheduler != nullptr && renderScheduler->isRenderingFullSize(); }
    RenderScheduler& getRenderScheduler() noexcept { return *renderScheduler; }
    /** Makes a newly loaded working image the document: preview source,
        stack, view, first render; false when the preview source could not
        be made (the document then stays as it was). */
    bool prepareDocument (bool markFresh);
    /** The base undo record of a new document. */
    void startUndoHistory() { effects->startUndoHistory(); }
    /** The view shows the preview source (held Original) or the result. */
    void showOriginal (bool on);
    bool isShowingOriginal() const noexcept { return document.isShowingOriginal(); }

    // LayerCallback
    SxImageRgbaBytes* getWorkingImage() override { return document.getWorkingImage(); }
    SxImageRgbaBytes* getStackInputImage() override { return document.getPreviewSource(); }
    SxImageRgbaBytes* getCurrentResult() override { return document.getPreviewResult(); }
    void layerChanged (Layer*) override { pushUndo(); }
    void selectTool (SxTool* tool) override { setCurrentTool (tool); }
    SxToolOwnerCallback* getToolOwner() override { return this; }
    void redrawDocumentRegion (const InclusiveRect& region) override
    {
        if (renderScheduler != nullptr)
            renderScheduler->renderRegion (region, false);
    }

    // LayerManagerCallback
    void render (bool showActivity, std::optional<InclusiveRect> region) override { requestRender (showActivity, region); }
    void renderRequested() override { renderNow(); }
    float getScale() override;
    void selectionChanged() override {}

    // OpenRequestQueue::Target
    bool isHostSession() const override { return hostSession.getHostKind() != 0; }
    bool isBusyForOpening() const override;
    void openCommandLine (const juce::String& commandLine) override { documentFlow->openCommandLine (commandLine); }

    juce::PropertiesFile* getSettings() const { return settings != nullptr ? settings->getUserSettings() : nullptr; }
    juce::ApplicationCommandManager& getCommandManager() { return *commandManager; }
    bool isFullyInitialised() const { return fullyInitialised; }
    int getHostKind() const { return hostSession.getHostKind(); }
    bool isImageLoaded() const { return document.isImageLoaded(); }
    juce::StringArray getExchangePaths() const { return hostSession.getExchangePaths(); }
    bool isQuitRequested() const { return hostSession.isQuitRequested(); }
    int getLastVersionNumber() const { return lastVersionNumber; }

    // juce::Component
    void paint (juce::Graphics& g) override;

    // juce::Button::Listener: the tool bar and the panel arrows.
    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button* button) override;

    // juce::MultiTimer: every timer is a one-shot action.
    void timerCallback (int timerId) override;

    // juce::MenuBarModel
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}

    // juce::ApplicationCommandTarget
    /** Nothing after this one: the application answers the standard commands. */
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

protected:
    // SxModalHost
    void disableControlsForModalPanel() override { disableControls(); }
    void enableControlsAfterModalPanels() override;

    /** In a host session, the question whether to quit or apply; true to quit now. */
    virtual bool askHostQuitQuestion() { return hostSession.askQuitQuestion(); }
    /** Where the unedited copy of the working photo is kept. */
    juce::File unEditedPhotoFile() const
    {
        return quillet::platform::applicationDataFolder (getProductName()).getChildFile ("origBeforeEdit.tmp");
    }

    /** The category to add the product's effects to, made when there is none;
        named by the product, with the program's icon. */
    EffectCategory& effectCategoryForRegistering() { return effects->categoryForRegistering(); }

    // RenderSchedulerCallback
    void renderRequestArrived() override;
    void previewCompleted() override;
    void renderingEnded() override;


    std::unique_ptr<LayerManager> layerManager;
    std::unique_ptr<GenericAppDocument> documentView;
    std::unique_ptr<quillet::app::EffectFlow> effects;
    int lastVersionNumber = 0;
    bool useImageLocation = true;

    quillet::app::DocumentState document;
    quillet::app::ToolState tools { static_cast<quillet::app::ToolState::Owner&> (*this) };
    quillet::app::HostSession hostSession { static_cast<quillet::app::HostSession::Owner&> (*this) };

private:
    /** The image view, the pan tool, the write queue and the renderer. */
    void createDocumentView();

    // HostSession::Owner (GenericAppComponentHost.cpp)
    quillet::app::DocumentState& getSessionDocument() override { return document; }
    RenderScheduler* getSessionRenderer() override { return renderScheduler.get(); }
    Layer* getSessionEffect() override { return getCurrentEffect(); }
    void selectSessionCategory (const juce::String& name, bool render) override { selectCategory (name, 0, render); }
    bool selectSessionEffect (const juce::String& typeName) override;
    bool prepareSessionDocument (bool withFirstRender) override;
    void openSessionFiles (const juce::StringArray& paths) override { openFiles (paths); }
    void openSessionPhoto (const juce::File& photo) override { openImage (photo, true); }
    void sessionSettingsLoaded (bool shown) override;
    void fitSessionDocument() override;
    void photosModeEntered() override;

    // ToolState::Owner (GenericAppComponentTools.cpp)
    bool acceptsTool (SxTool& tool) override;
    SxToolView* getToolView() override;
    void currentToolChanged (SxTool* tool) override;
    void toolForgotten (SxTool& tool) override;

    // CropFlow::Owner
    juce::Component& getCropHost() override { return *this; }
    juce::Rectangle<int> getCropButtonArea() override;
    const quillet::app::photoInput::UneditedCopy& getUneditedCopy() override { return document.getUneditedCopy(); }
    bool startCroppedDocument (SxImageRgbaBytes* cropped) override { return documentFlow->startCroppedDocument (cropped); }

    bool performViewCommand (juce::CommandID id);
    void performDocumentCommand (const InvocationInfo& info);
    void openSavePresetDialog (bool onlyWithImage);
    void selectAllInTool();
    void penGesture();
    bool toolBarButtonClicked (juce::Button& button);
    void panelButtonClicked (const juce::String& name);
    void sharePopoverItemChosen (int index);
    std::unique_ptr<quillet::app::ShareMenu> shareMenu;

    // First, so that it outlives everything that draws with it.
    SxMainLookAndFeel mainLookAndFeel;
    std::unique_ptr<juce::ApplicationProperties> settings;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<quillet::app::PanelFlow> panels;
    std::unique_ptr<quillet::app::DocumentFlow> documentFlow;
    std::unique_ptr<quillet::app::MainLayout> layout;
    std::unique_ptr<PresetBrowserController> presetBrowser;
    std::unique_ptr<UpdateCheck> updateCheck;
    std::unique_ptr<RenderScheduler> renderScheduler;
    std::unique_ptr<ImageWriteQueue> writeQueue;
    std::unique_ptr<quillet::app::ProjectSaveFlow> projectSaveFlow;
    std::unique_ptr<quillet::app::OnlineExtras> onlineExtras;
    void startOnlineExtras();
    void stopOnlineExtras();
    std::unique_ptr<quillet::app::CropFlow> cropFlow;
    bool fullyInitialised = false;
    bool controlsEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponent)
};
