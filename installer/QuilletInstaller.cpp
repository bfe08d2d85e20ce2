/*
 * Carries the options from the command line into the wizard window and ties the window's life to
 * the application's. The options wait in a static until initialise copies them, so setOptions must
 * run before the framework starts.
 */
#include "installer/QuilletInstaller.h"

#include "installer/AppDelegate.h"

namespace
{
quillet::installer::InstallOptions& pendingOptions()
{
    static quillet::installer::InstallOptions options;
    return options;
}
} // namespace

class QuilletInstaller::InstallerWindow : public juce::DocumentWindow
{
public:
    InstallerWindow (quillet::installer::InstallOptions options, std::function<void (int)> quit)
        : juce::DocumentWindow ("Quillet Installer", juce::Colour (0xffececec), closeButton)
    {
        setUsingNativeTitleBar (true);
        // A raw pointer is enough, as setContentOwned hands ownership to the window and sizes it
        // to the wizard.
        auto* wizard = new AppDelegate (std::move (options), std::move (quit));
        setContentOwned (wizard, true);
        setResizable (false, false);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
        // Called last, once the window is sized, centred and visible.
        wizard->applicationDidFinishLaunching();
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
};

QuilletInstaller::QuilletInstaller() = default;
QuilletInstaller::~QuilletInstaller() = default;

void QuilletInstaller::setOptions (quillet::installer::InstallOptions options)
{
    pendingOptions() = std::move (options);
}

void QuilletInstaller::initialise (const juce::String&)
{
    window = std::make_unique<InstallerWindow> (pendingOptions(), [] (int status) {
        // The return value is set before quitting, so that the process exits with the wizard's
        // status.
        juce::JUCEApplication::getInstance()->setApplicationReturnValue (status);
        juce::JUCEApplication::quit();
    });
}

void QuilletInstaller::shutdown()
{
    // The window must go before the framework shuts down, and the wizard is deleted with it.
    window.reset();
}

void QuilletInstaller::systemRequestedQuit()
{
    // Leaving before the end is no failure; the install, once started, finishes
    // first (the window waits for it when it closes).
    quit();
}
