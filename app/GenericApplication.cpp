#include "app/GenericApplication.h"

#include "app/AppSettingsKeys.h"
#include "app/GenericAppComponent.h"
#include "app/HostLaunch.h"
#include "app/InitializeCompleteMessage.h"
#include "app/NuvoMainWindow.h"
#include "app/OpenEventLog.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "platform/SingleInstance.h"

namespace keys = quillet::app::settingsKeys;

namespace
{
GenericApplication* processApplication = nullptr;
// Not owned here. It is static because it is set before the application object exists.
quillet::platform::SingleInstance* instanceChannel = nullptr;
}

GenericApplication::GenericApplication()
    : openRequests ([] { return GenericAppComponent::getInstance(); })
{
    processApplication = this;
}

GenericApplication::~GenericApplication()
{
    if (instanceChannel != nullptr)
        instanceChannel->stopListening();
    deleteMainWindow();
    // Cleared only if it still points here, so destroying one object cannot unregister another
    // that was constructed later.
    if (processApplication == this)
        processApplication = nullptr;
}

GenericApplication* GenericApplication::getInstance() { return processApplication; }

void GenericApplication::setInstanceChannel (quillet::platform::SingleInstance* channel) { instanceChannel = channel; }

GenericAppComponent* GenericApplication::createMainComponent()
{
    if (mainComponent == nullptr)
        mainComponent = new GenericAppComponent();
    return mainComponent;
}

//==============================================================================
void GenericApplication::initialise (const juce::String& commandLine)
{
    launchCommandLine = commandLine;
    listenForLaterLaunches();
    prepareSharedGpuContext();

    deleteMainWindow();
    mainWindow = std::make_unique<NuvoMainWindow>();
    if (mainComponent != nullptr)
        mainWindow->setName (mainComponent->getProductName());

    // Linux has no open-document event: what the program was started with is
    // opened like a later launch's command line, once the document is ready.
    // A host's launch arguments are the host bridge's to interpret.
    if (launchCommandLine.isNotEmpty() && mainComponent != nullptr && ! mainComponent->isHostSession()
        && ! quillet::app::hostlaunch::current().isHostLaunch())
        openRequests.submit (launchCommandLine);

    (new InitializeCompleteMessage())->post();
}

void GenericApplication::prepareSharedGpuContext()
{
    // Made at start-up rather than at the first render, so that the first
    // preview does not pay for creating the display and context.
    const std::lock_guard<std::recursive_mutex> lock (GPUImageOpenGLESContext::gpuLock());
    GPUImageOpenGLESContext::acquireContext();
    GPUImageOpenGLESContext::releaseContext();
}

void GenericApplication::listenForLaterLaunches()
{
    if (instanceChannel == nullptr)
        return;
    // Runs on the listener's thread: hand the text to the message thread.
    instanceChannel->startListening ([] (const juce::String& commandLine) {
        // The text is captured by value because the listener's reference may be gone when the
        // message runs. The application is looked up at delivery, not captured, since it may have
        // been destroyed in between.
        juce::MessageManager::callAsync ([commandLine] {
            if (auto* application = GenericApplication::getInstance())
                application->anotherInstanceStarted (commandLine);
        });
    });
}

void GenericApplication::initialisationMessageArrived()
{
    // The message is delivered asynchronously, so the window may already have been deleted by
    // then.
    if (mainComponent == nullptr || mainWindow == nullptr)
        return;
    mainComponent->initialisationComplete();
    windowGLContext.attachTo (*mainWindow->getTopLevelComponent());
}

void GenericApplication::deleteMainWindow()
{
    // The order matters: the context must let go of the window before the window is destroyed, and
    // the component pointer would dangle once its owner is gone.
    windowGLContext.detach();
    mainWindow.reset();
    mainComponent = nullptr;
}

void GenericApplication::shutdown()
{
    if (instanceChannel != nullptr)
        instanceChannel->stopListening();
}

//==============================================================================
void GenericApplication::anotherInstanceStarted (const juce::String& commandLine)
{
    // The user asked for the program: its window comes up (under a window
    // manager through _NET_ACTIVE_WINDOW), also when there is nothing to open.
    if (mainWindow != nullptr)
    {
        if (mainWindow->isMinimised())
            mainWindow->setMinimised (false);
        mainWindow->toFront (true);
    }
    if (commandLine.isEmpty())
        return;
    quillet::app::logOpenEvent ("received", commandLine);
    openRequests.submit (commandLine);
}

void GenericApplication::openFilesRequested (const juce::StringArray& paths)
{
    if (mainComponent != nullptr)
        mainComponent->openFiles (paths);
}

void GenericApplication::systemRequestedQuit()
{
    // Saved before the user is asked, so the full-screen state is stored even when quitting is
    // then refused.
    if (mainComponent != nullptr && mainWindow != nullptr)
    {
        if (auto* settings = mainComponent->getSettings())
        {
            settings->setValue (keys::windowSavedStateFullScreen, mainWindow->isFullScreen());
            settings->saveIfNeeded();
        }
    }
    // Without a main component there is nobody to ask, and the program quits at once.
    const bool mayQuit = mainComponent == nullptr || mainComponent->confirmQuit();
    if (mayQuit)
        quit();
}

void GenericApplication::resumed()
{
    if (mainComponent != nullptr)
        mainComponent->applicationResumed();
    juce::JUCEApplication::resumed();
}

void GenericApplication::memoryWarningReceived()
{
    if (mainComponent != nullptr)
        mainComponent->memoryWarningReceived();
}
