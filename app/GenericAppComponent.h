#pragma once

#include "app/OpenRequestQueue.h"
#include "ui/SxMainLookAndFeel.h"
#include "ui/EaseComponentAnimator.h"
#include "ui/SxModalHost.h"
#include "ui/SxPreferenceComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The main window's content: the document, its settings, its commands and
    menus, and the operations the rest of the application shell calls. The
    product answers a fixed set of questions through the virtual getters. */
class GenericAppComponent : public juce::ImageComponent,
                            public juce::MultiTimer,
                            public juce::MenuBarModel,
                            public juce::ApplicationCommandTarget,
                            public SxModalHost,
                            public SxPreferenceHost,
                            public quillet::app::OpenRequestQueue::Target
{
public:
    /** Command ids used by this component (the full set arrives with the menus). */
    enum CommandIds
    {
        aboutCommand = 0x4008
    };

    /** Id of the one-shot timer that removes the preferences after their slide. */
    static constexpr int preferencesGoneTimerId = 601;
    static constexpr int preferencesSlideMs = 300;
    /** Id of the one-shot timer that runs the last start-up phase. */
    static constexpr int initialisationTimerId = 1000;
    /** 1.1.13 packed as major * 65536 + minor * 256 + patch. */
    static constexpr int currentVersion = 65805;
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

    // Documents.
    /** Opens a photo; false when it cannot be read. */
    virtual bool openImage (const juce::File& file, bool userAction);
    /** Opens a project file; false when there is none to open. */
    virtual bool openProject (const juce::File& file);
    /** The system's request to open files (the Photos hand-over uses it). */
    virtual void openFiles (const juce::StringArray& paths);

    // Quitting and application events.
    /** Asks whether the program may quit now; sets quitRequested. */
    virtual bool confirmQuit();
    virtual void applicationResumed() {}
    virtual void memoryWarningReceived() {}

    /** "aboutBox", closed by the next click outside it. */
    void showAbout();
    /** Drops the preferences in from above; nothing while they show. */
    void openPreferences();
    SxPreferenceComponent* getPreferences() const noexcept { return preferences.get(); }

    // SxPreferenceHost
    void closePreferences() override;
    bool canRebuildDefaultPresets() const override { return false; }
    void rebuildDefaultPresets() override {}
    void setToolTipsShown (bool shown) override;
    void setUseImageLocation (bool use) override { useImageLocation = use; }
    bool usesImageLocation() const noexcept { return useImageLocation; }
    bool areToolTipsShown() const noexcept { return tooltipWindow != nullptr; }
    /** Opens a web or mail address in the desktop's application for it. Only
        https: and mailto: addresses are started; anything else, or a failed
        start, gets a short alert. */
    void openUrl (const juce::String& address);

    // SxModalHost: dialogs and alerts are placed in this component.
    juce::Component* getHostComponent() override { return this; }

    /** Gives the controls to the user once an image is shown, unless a tool
        mode or a modal panel holds them. */
    void enableControls();
    void disableControls();
    bool areControlsEnabled() const { return controlsEnabled; }

    // OpenRequestQueue::Target
    bool isHostSession() const override { return hostKind != 0; }
    bool isBusyForOpening() const override;
    void openCommandLine (const juce::String& commandLine) override;

    juce::PropertiesFile* getSettings() const;
    juce::ApplicationCommandManager& getCommandManager() { return *commandManager; }
    bool isFullyInitialised() const { return fullyInitialised; }
    int getHostKind() const { return hostKind; }
    bool isImageLoaded() const { return imageLoaded; }
    bool isQuitRequested() const { return quitRequested; }
    int getLastVersionNumber() const { return lastVersionNumber; }

    // juce::Component
    void paint (juce::Graphics& g) override;

    // juce::MultiTimer: every timer is a one-shot action.
    void timerCallback (int timerId) override;

    // juce::MenuBarModel
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

protected:
    // SxModalHost
    void disableControlsForModalPanel() override { disableControls(); }
    void enableControlsAfterModalPanels() override;

    /** In a host session, the question whether to quit or apply; true to quit now. */
    virtual bool askHostQuitQuestion() { return true; }
    /** Where the unedited copy of the working photo is kept. */
    juce::File unEditedPhotoFile() const;

    int hostKind = 0;
    bool imageLoaded = false;
    bool toolMode = false;
    bool quitRequested = false;
    bool showingOriginal = false;
    int lastVersionNumber = 0;
    bool useImageLocation = true;

private:
    void createSettings();
    void applyToolTipSetting();
    juce::PopupMenu buildMenu (std::initializer_list<std::initializer_list<juce::CommandID>> groups);

    // First, so that it outlives everything that draws with it.
    SxMainLookAndFeel mainLookAndFeel;
    std::unique_ptr<juce::ApplicationProperties> settings;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<SxPreferenceComponent> preferences;
    EaseComponentAnimator panelAnimator;
    bool preferencesClosing = false;
    bool fullyInitialised = false;
    bool controlsEnabled = false;
    juce::File currentImageFile;
    juce::File currentProjectFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppComponent)
};
