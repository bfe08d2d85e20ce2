#pragma once

#include "online/OnlineFetch.h"
#include "online/SxNuvoNotification.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>

class SxSetupNuvoNotifications;

/** Promotional notifications: fetched from the maker's feed only while none
    is waiting, stored until shown, and shown once over the main component
    as one picture button. A click opens its page; closing it (the close
    button, Escape, or the click) marks it shown and deletes its files. */
class SxAdvertisementClass : public juce::Component,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater
{
public:
    struct Options
    {
        juce::File dataFolder;
        /** The https address of the feed; empty: no notifications. */
        juce::String feedAddress;
        juce::String bundleIdentifier;
        quillet::online::FetchTrust trust;
        std::function<void (const juce::String&)> openPage;
        /** Told the id of each notification shown (the "lastNotifyValue"). */
        std::function<void (const juce::String&)> shownCallback;
    };

    explicit SxAdvertisementClass (Options options);
    ~SxAdvertisementClass() override;

    /** Reads what waits and, when nothing does, starts a fetch. */
    void start();
    void stop();
    bool isFetching() const;

    /** The first stored notification not shown yet and meant for us, or null. */
    const SxNuvoNotification* getWaiting() const noexcept { return waiting.get(); }
    /** Shows the waiting notification over parent, once per run; false
        when none waits or one was shown already. */
    bool showWaiting (juce::Component& parent);
    bool isShowing() const noexcept { return getParentComponent() != nullptr && isVisible(); }
    bool wasShown (const juce::String& id) const { return shownIds.contains (id); }

    juce::File getReminderFolder() const { return options.dataFolder.getChildFile ("RemindNotifications"); }
    juce::File getShownListFile() const { return options.dataFolder.getChildFile ("Notifications").getChildFile ("notification.plist"); }

    /** Marks the showing notification shown, deletes its files, goes away. */
    void closeNotification();

    std::function<void()> onFetched;

    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend class SxSetupNuvoNotifications;
    void handleAsyncUpdate() override;
    void deliver (SxNuvoNotification::Fields fields);
    void readShownList();
    void writeShownList();
    void findWaiting();

    Options options;
    std::unique_ptr<SxSetupNuvoNotifications> thread;
    std::unique_ptr<SxNuvoNotification> waiting;
    juce::StringArray shownIds;
    bool shownThisRun = false;
    juce::ImageButton pictureButton { "notificationImageButton" };
    juce::TextButton closeButton { "closeNotificationButton" };
    std::mutex pendingLock;
    std::optional<SxNuvoNotification::Fields> pending;

    JUCE_DECLARE_NON_COPYABLE (SxAdvertisementClass)
};
