#include "app/GenericAppComponent.h"

#include "app/AboutBox.h"
#include "app/AppSettingsKeys.h"
#include "app/OpenCommandLine.h"
#include "app/OpenEventLog.h"
#include "platform/AppFolders.h"
#include "platform/UrlLauncher.h"
#include "ui/Ease.h"
#include "ui/SxAlertComponent.h"
#include "ui/SxBoundsText.h"

namespace keys = quillet::app::settingsKeys;

namespace
{
GenericAppComponent* processMainComponent = nullptr;
constexpr int tooltipDelayMs = 800;
}

GenericAppComponent::GenericAppComponent()
    : commandManager (std::make_unique<juce::ApplicationCommandManager>())
{
    processMainComponent = this;
    setName ("GenericAppComponent");
    setLookAndFeel (&mainLookAndFeel);
    commandManager->setFirstCommandTarget (this);
    addKeyListener (commandManager->getKeyMappings());
    setApplicationCommandManagerToWatch (commandManager.get());
}

GenericAppComponent::~GenericAppComponent()
{
    panelAnimator.cancelAllAnimations (false);
    preferences.reset();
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

void GenericAppComponent::finishContent() {}

void GenericAppComponent::initialisationComplete()
{
    setVisible (true);
    toFront (false);
    // The preset and effect panels, the host picture and the notifications
    // join this phase as they arrive; until then the program is ready here.
    fullyInitialised = true;
}

//==============================================================================
bool GenericAppComponent::isBusyForOpening() const
{
    return ! fullyInitialised || toolMode || juce::Component::getNumCurrentlyModalComponents() > 0;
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

bool GenericAppComponent::openImage (const juce::File& file, bool)
{
    auto image = juce::ImageFileFormat::loadFrom (file);
    if (! image.isValid())
        return false;
    currentImageFile = file;
    setImage (image, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    imageLoaded = true;
    enableControls();
    return true;
}

bool GenericAppComponent::openProject (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    currentProjectFile = file;
    return true;
}

void GenericAppComponent::openFiles (const juce::StringArray&)
{
    // Only the Photos hand-over opens files this way; outside it the request
    // changes nothing.
}

bool GenericAppComponent::confirmQuit()
{
    quitRequested = true;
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
    commandManager->commandStatusChanged();
}

void GenericAppComponent::disableControls()
{
    controlsEnabled = false;
    commandManager->commandStatusChanged();
}

void GenericAppComponent::enableControlsAfterModalPanels()
{
    if (imageLoaded)
        enableControls();
}

void GenericAppComponent::showAbout()
{
    const auto version = juce::JUCEApplication::getInstance() != nullptr
                             ? juce::JUCEApplication::getInstance()->getApplicationVersion()
                             : juce::String (JUCE_APPLICATION_VERSION_STRING);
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

    if (timerId == preferencesGoneTimerId && preferences != nullptr)
    {
        // Through the modal rule, so the controls come back with it.
        panelAnimator.cancelAnimation (preferences.get(), false);
        dismissModalPanel (preferences.get());
        removeChildComponent (preferences.get());
        preferences.reset();
        preferencesClosing = false;
    }
}

//==============================================================================
juce::StringArray GenericAppComponent::getMenuBarNames()
{
    return { "File", "Edit", "Window", "Help" };
}

juce::PopupMenu GenericAppComponent::buildMenu (std::initializer_list<std::initializer_list<juce::CommandID>> groups)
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
    namespace standard = juce::StandardApplicationCommandIDs;
    switch (topLevelMenuIndex)
    {
        // Linux has no application menu: Quit ends the File menu and About the Help menu.
        case 0: return buildMenu ({ { 0x2011, 0x2001 }, { 0x2000 }, { 0x2010 }, { 0x2012 }, { standard::quit } });
        case 1: return buildMenu ({ { 0x2002, 0x2003 }, { standard::cut, standard::copy, standard::paste, standard::deselectAll } });
        case 2: return buildMenu ({ { 0x3001, 0x3002, 0x3003, 0x3004 }, { 0x3005 } });
        case 3: return buildMenu ({ { 0x4006 }, { 0x4001, 0x4005, 0x4002 }, { aboutCommand } });
        default: return {};
    }
}

void GenericAppComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.add (aboutCommand);
}

void GenericAppComponent::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (commandID == aboutCommand)
        result.setInfo ("About " + getProductName(), {}, "General", 0);
}

bool GenericAppComponent::perform (const InvocationInfo& info)
{
    if (info.commandID == aboutCommand)
    {
        showAbout();
        return true;
    }
    return false;
}
