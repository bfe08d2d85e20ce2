#pragma once

#include "platform/HttpsFetcher.h"
#include "ui/SxControlChangedCallback.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

/** Asks the maker's version feed whether a newer release exists.

    The feed is a short text, one "key value" pair a line:
        version 1.1.14
        download https://example.com/quillet-art
    It only tells the version and where to read about it: nothing is ever
    downloaded or run. The address is a setting, empty by default (no
    check). Read in the background; a check at start-up says nothing unless
    a newer version exists, while one the user asked for always answers. */
class UpdateCheck : private SxControlChangedCallback
{
public:
    struct Feed
    {
        /** major * 65536 + minor * 256 + patch */
        int version = 0;
        juce::String downloadPage;
    };

    enum class Outcome
    {
        newer,
        current,
        failed
    };

    /** Feeds longer than this are refused. */
    static constexpr std::size_t maximumFeedBytes = 4096;

    /** openAddress opens the download page the user accepts. */
    UpdateCheck (int currentVersion, std::function<void (const juce::String&)> openAddress);
    ~UpdateCheck() override;

    /** Starts a check in the background; a check still running is left to
        finish instead. */
    void start (const juce::String& feedAddress, bool userAsked);
    bool isRunning() const;

    /** Trusts this certificate file instead of the system's (tests). */
    void setTrustedCertificates (const juce::File& file) { trusted = file; }

    /** The feed's version and page, or nothing when it is not one. */
    static std::optional<Feed> parseFeed (const juce::MemoryBlock& text);
    /** "1.1.14" as 65806; -1 when it is not three numbers of 0...255. */
    static int parseVersion (const juce::String& text);
    static juce::String versionText (int packed);

    /** What the last finished check found (for tests). */
    std::optional<Outcome> getLastOutcome() const noexcept { return lastOutcome; }
    juce::String getLastAlertName() const noexcept { return lastAlertName; }

private:
    class Worker;

    void finished (Outcome outcome, const Feed& feed, const juce::String& error, bool userAsked);
    void showAlert (const juce::String& name, const juce::String& title, const juce::String& message);
    void controlChanged (juce::Component* alert) override;

    const int currentVersion;
    std::function<void (const juce::String&)> openAddress;
    std::unique_ptr<Worker> worker;
    juce::File trusted;
    juce::String offeredPage;
    std::optional<Outcome> lastOutcome;
    juce::String lastAlertName;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UpdateCheck)
    JUCE_DECLARE_NON_COPYABLE (UpdateCheck)
};
