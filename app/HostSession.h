#pragma once

#include "app/HostLaunch.h"
#include "platform/HostExchangeLayout.h"
#include "ui/SxControlChangedCallback.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

class HostBridge;
class Layer;
class RenderScheduler;

namespace quillet::app
{
class DocumentState;

/** The window's side of a host session: the host kind, the request the
    host left, when its picture arrives, the replay of a recorded edit,
    what Apply writes back, and the quit question ("Quit or Apply?"). The
    files and their layouts are the HostBridge's. */
class HostSession : private juce::MultiTimer,
                    private SxControlChangedCallback
{
public:
    /** What the session needs of the window. */
    struct Owner
    {
        virtual ~Owner() = default;
        virtual DocumentState& getSessionDocument() = 0;
        /** Null before the window's renderer exists. */
        virtual RenderScheduler* getSessionRenderer() = 0;
        virtual Layer* getSessionEffect() = 0;
        /** The effect category named by the host's document (position 0 when none is). */
        virtual void selectSessionCategory (const juce::String& name, bool render) = 0;
        /** The selected category's effect of that type name becomes current;
            false when there is none. */
        virtual bool selectSessionEffect (const juce::String& typeName) = 0;
        /** The working image becomes the document (fresh); withFirstRender
            also renders it and records the base undo state. */
        virtual bool prepareSessionDocument (bool withFirstRender) = 0;
        virtual void openSessionFiles (const juce::StringArray& paths) = 0;
        virtual void openSessionPhoto (const juce::File& photo) = 0;
        /** Settings were loaded into the effect: it is marked dirty; when
            shown, its controls follow and it renders with an undo record. */
        virtual void sessionSettingsLoaded (bool shown) = 0;
        virtual void fitSessionDocument() = 0;
        /** The save button became "Apply" for Photos. */
        virtual void photosModeEntered() = 0;
    };

    /** What a quit request does now. */
    enum class QuitStep
    {
        waitForRender, ///< a render in progress ends first; the quit follows it
        askHost,       ///< "Quit or Apply?"
        quit
    };

    /** The host picture loads 325 ms after start-up; Photos' adjustment
        data 100 ms after the first preview. */
    static constexpr int hostImageTimerId = 8300;
    static constexpr int hostImageDelayMs = 325;
    static constexpr int photosDataTimerId = 304;
    static constexpr int photosDataDelayMs = 100;

    explicit HostSession (Owner& owner);
    ~HostSession() override;

    /** A host launch: the bridge, the kind and the host's request. */
    void start (bool hostPluginsSupported);
    /** The host's picture is on its way, or the photo it named opens. */
    void beginImageLoading();
    /** Apply: the full-size result written back where the host waits for
        it, then the session ends; a failed write is alerted and the
        session goes on. */
    void apply();
    /** A Photos session from now on: Apply rewrites the photo and its data. */
    void enterPhotosMode();
    /** Takes the paths when they are a Photos hand-over. */
    bool openPhotosFiles (const juce::StringArray& paths);
    void previewCompleted();

    /** Sets quitRequested and decides the next step. */
    QuitStep requestQuit (bool rendering);
    /** Shows "Quit or Apply?"; true when it cannot show (quit now). */
    bool askQuitQuestion();
    /** The question's buttons: Apply, Quit, or Cancel (the session goes on). */
    void answerQuitQuestion (juce::Component* control);
    /** True once, when a quit waited for the render that just ended. */
    bool takeQuitAfterRender() noexcept { return std::exchange (quitAfterRender, false); }
    bool isQuitRequested() const noexcept { return quitRequested; }

    /** kind 1 asks whether any host is there. */
    bool isHostKind (int kind) const noexcept;
    int getHostKind() const noexcept { return hostKind; }
    /** The kind the launch names; start sets it. */
    void setHostKind (int kind) noexcept { hostKind = kind; }
    bool isReplayRunning() const noexcept { return replayRunning; }
    HostBridge* getBridge() const noexcept { return bridge.get(); }
    juce::StringArray getExchangePaths() const
    {
        return { imageExchangePath, flagExchangePath, dataExchangePath, actionDataExchangePath };
    }

    /** How a host session ends (tests replace it). */
    std::function<void()> quitForHost;

private:
    void timerCallback (int timerId) override;
    void controlChanged (juce::Component* control) override { answerQuitQuestion (control); }
    void createBridge();
    void readRequest();
    void openNamedPhoto (const hostlaunch::Launch& launch);
    void loadHostImage();
    void applyActionData();
    void loadPhotosAdjustment();
    bool writeResult (std::string& why);
    /** Ends a session whose exchange files cannot be used. */
    [[noreturn]] static void fail (const std::string& why);

    Owner& owner;
    std::unique_ptr<HostBridge> bridge;
    int hostKind = hostlaunch::noHost;

    /** The host's exchange files; these defaults stand until the host
        bridge resolves them into the shared exchange folder. */
    juce::String imageExchangePath { quillet::platform::hostexchange::unresolvedPath (quillet::platform::hostexchange::imageFileName) };
    juce::String flagExchangePath { quillet::platform::hostexchange::unresolvedPath (quillet::platform::hostexchange::flagFileName) };
    juce::String dataExchangePath { quillet::platform::hostexchange::unresolvedPath (quillet::platform::hostexchange::dataFileName) };
    juce::String actionDataExchangePath { quillet::platform::hostexchange::unresolvedPath (quillet::platform::hostexchange::actionDataFileName) };
    /** The first text and the second field of the image exchange file. */
    juce::String hostDocumentName;
    int32_t extraDataLength = 0;

    /** Set while a host's stored edit is replayed: no controls are built. */
    bool replayRunning = false;
    bool applyRunning = false;
    bool photosDataPending = false;
    bool quitRequested = false;
    bool quitAfterRender = false;
};
} // namespace quillet::app
