#pragma once

#include "QuilletVersion.h"
#include "app/OpenRequestQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

class GenericAppComponent;
class NuvoMainWindow;

namespace quillet::platform { class SingleInstance; }

/** The application object: starts the program in three phases, owns the main
    window, takes command lines from later launches and handles quitting. */
class GenericApplication : public juce::JUCEApplication
{
public:
    GenericApplication();
    ~GenericApplication() override;

    /** The application object of the process, or null. */
    static GenericApplication* getInstance();

    /** The per-user hand-off that later launches use to reach this instance;
        set by the program's entry point before the framework starts. */
    static void setInstanceChannel (quillet::platform::SingleInstance* channel);

    const juce::String getApplicationName() override { return "GenericApp"; }
    const juce::String getApplicationVersion() override { return quillet::version::text; }
    /** Answers true to the framework on purpose: its own Linux hand-off locks a
        machine-wide file and broadcasts nowhere, so a second launch (even of
        another user) would exit silently. The program's entry point enforces
        the single instance per user before the framework starts. */
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    /** The system's request to open files; forwarded to the main component. */
    virtual void openFilesRequested (const juce::StringArray& paths);
    void systemRequestedQuit() override;
    void resumed() override;
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void memoryWarningReceived() override;

    /** The main component, created on first call. */
    virtual GenericAppComponent* createMainComponent();

    /** Second start-up phase (InitializeCompleteMessage delivered). */
    void initialisationMessageArrived();

    GenericAppComponent* getMainComponent() const { return mainComponent; }
    void setMainComponent (GenericAppComponent* component) { mainComponent = component; }
    NuvoMainWindow* getMainWindow() const { return mainWindow.get(); }
    const juce::String& getLaunchCommandLine() const { return launchCommandLine; }
    quillet::app::OpenRequestQueue& getOpenRequests() { return openRequests; }

protected:
    /** Not owned: the window owns it as its content. */
    GenericAppComponent* mainComponent = nullptr;

private:
    /** Start-up step 2: acquire the GPU pipeline's shared context and release it
        at once, so that it exists from start-up. */
    void prepareSharedGpuContext();
    void listenForLaterLaunches();
    void deleteMainWindow();

    juce::String launchCommandLine;
    std::unique_ptr<NuvoMainWindow> mainWindow;
    quillet::app::OpenRequestQueue openRequests;
    /** Draws the main window through OpenGL. */
    juce::OpenGLContext windowGLContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericApplication)
};
