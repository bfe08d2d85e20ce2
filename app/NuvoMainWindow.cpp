/*
 * Creates the top-level window around the main component supplied by the application object, and
 * keeps its size and position in the settings. The constructor works in a fixed order: build and
 * size the content, add the frame, fit the window, enlarge it on a big screen, restore the saved
 * state, show it. Later moves and resizes save the state again, and keys or focus reaching the
 * bare window are passed to the content.
 */
#include "app/NuvoMainWindow.h"

#include "app/AppSettingsKeys.h"
#include "app/GenericAppComponent.h"
#include "app/GenericApplication.h"
#include "app/InitialContentSize.h"

namespace keys = quillet::app::settingsKeys;

namespace
{
// One flag for the whole process. Sizing the window during construction already calls resized and
// moved, which would overwrite the stored state before it has been read.
bool windowStateRestored = false;
}

bool NuvoMainWindow::isWindowStateRestored() { return windowStateRestored; }
void NuvoMainWindow::setWindowStateRestored (bool restored) { windowStateRestored = restored; }

NuvoMainWindow::NuvoMainWindow()
    : juce::DocumentWindow ("NuvoMainWindow",
                            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::allButtons, true)
{
    setResizable (true, false);
    setResizeLimits (minimumWidth, minimumHeight, maximumSize, maximumSize);
    setTitleBarHeight (titleBarHeight);

    auto* application = GenericApplication::getInstance();
    jassert (application != nullptr);
    auto* component = application != nullptr ? application->createMainComponent() : nullptr;
    if (component != nullptr)
    {
        application->setMainComponent (component);
        component->initialiseComponent();
        component->createContent();
        component->finishContent();

        const auto size = quillet::app::initialContentSize (
            quillet::app::totalUserAreaWidth (juce::Desktop::getInstance().getDisplays()));
        component->setSize (size.width, size.height);
    }

    // The frame, title bar and menu bar come before the content so that the
    // window is sized around the content with all of them in place.
    windowLookAndFeel = std::make_unique<SxMainWindowLookAndFeel>();
    setLookAndFeel (windowLookAndFeel.get());
    setUsingNativeTitleBar (true);
    // Linux has no global menu: the window's own menu bar carries the model.
    setMenuBar (component);

    if (component != nullptr)
        setContentOwned (component, true);
    // Fitting the content does not go through the limits: apply them here.
    centreWithSize (juce::jmax (getWidth(), minimumWidth), juce::jmax (getHeight(), minimumHeight));
    // A big screen gets a big first window; a saved state below overrides it.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        if (const auto large = quillet::app::largeScreenWindowSize (display->userArea.getWidth(), display->userArea.getHeight());
            large.width > 0)
            setBounds (display->userArea.withSizeKeepingCentre (large.width, large.height));

    // After all computed sizes, so that the saved state wins, and before showing, so that the
    // window does not jump.
    restoreWindowState();
    setVisible (true);
}

NuvoMainWindow::~NuvoMainWindow()
{
    // The content is also the menu bar's model, so the menu bar lets go of it before the content
    // is deleted.
    setMenuBar (nullptr);
    clearContentComponent();
    // Detached before the member that owns the look-and-feel is destroyed.
    setLookAndFeel (nullptr);
}

void NuvoMainWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    auto* content = getContentComponent();
    // Focus is taken only if neither the content nor a child of it has it, and no modal component
    // is open; a text field in use keeps its focus.
    if (isActiveWindow() && content != nullptr && content->isShowing() && ! content->hasKeyboardFocus (true)
        && juce::Component::getNumCurrentlyModalComponents() == 0)
        content->grabKeyboardFocus();
}

bool NuvoMainWindow::keyPressed (const juce::KeyPress& key)
{
    auto* component = dynamic_cast<GenericAppComponent*> (getContentComponent());
    if (component == nullptr || ! component->isShowing())
        return juce::DocumentWindow::keyPressed (key);
    component->grabKeyboardFocus();
    // Command shortcuts come first; the component's own handler sees the key only if no mapping
    // used it.
    return component->getCommandManager().getKeyMappings()->keyPressed (key, component) || component->keyPressed (key);
}

void NuvoMainWindow::restoreWindowState()
{
    auto* component = dynamic_cast<GenericAppComponent*> (getContentComponent());
    if (auto* settings = component != nullptr ? component->getSettings() : nullptr)
    {
        const auto savedState = settings->getValue (keys::windowSavedState, {});
        // An unreadable state leaves the computed size and the centred position.
        if (savedState.isNotEmpty())
            restoreWindowStateFromString (savedState);
        // Set at every start that has settings, with or without a saved state.
        settings->setValue (keys::freshProject, true);
        settings->saveIfNeeded();
    }
    // Set even without settings; saveWindowState then stops at its own null check.
    setWindowStateRestored (true);
}

void NuvoMainWindow::saveWindowState()
{
    if (! windowStateRestored)
        return;
    auto* component = dynamic_cast<GenericAppComponent*> (getContentComponent());
    if (auto* settings = component != nullptr ? component->getSettings() : nullptr)
    {
        settings->setValue (keys::windowSavedState, getWindowStateAsString());
        settings->saveIfNeeded();
    }
}

void NuvoMainWindow::resized()
{
    saveWindowState();
    juce::DocumentWindow::resized();
}

void NuvoMainWindow::moved()
{
    saveWindowState();
    juce::DocumentWindow::moved();
}

// Only asks the application to quit; the window is not deleted here.
void NuvoMainWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplication::getInstance())
        application->systemRequestedQuit();
}
