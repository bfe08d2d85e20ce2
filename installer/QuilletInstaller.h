/*
 * Hosts the wizard's window in the JUCE application life cycle; options go in through setOptions
 * before the framework creates the object, because the constructor takes none.
 */
#pragma once

#include "QuilletVersion.h"
#include "installer/InstallThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The installer program: one window holding the wizard. */
class QuilletInstaller : public juce::JUCEApplication
{
public:
    /** Options for the application the framework creates next. */
    static void setOptions (quillet::installer::InstallOptions options);

    QuilletInstaller();
    ~QuilletInstaller() override;

    const juce::String getApplicationName() override { return "Quillet Installer"; }
    const juce::String getApplicationVersion() override { return quillet::version::text; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}

private:
    class InstallerWindow;
    /* InstallerWindow is only declared here, so the destructor has to be defined where that type
       is complete. */
    std::unique_ptr<InstallerWindow> window;
};
