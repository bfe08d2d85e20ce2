#pragma once

#include "online/OnlineFetch.h"
#include "online/SxNewsObject.h"
#include "online/SxNewsPopoverComboBox.h"
#include "ui/SxPopoverComboBoxCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class SxNotifyButton;
class SxSetupNewsObjects;

/** The news feature: the stored items, the viewed list, the background
    update from the maker's news list, the count on the news button and the
    list of pictures it opens. Everything runs on the message thread except
    the downloads, whose results arrive through the async updater. */
class SxNewsController : public juce::AsyncUpdater,
                         public SxPopoverComboBoxCallback
{
public:
    struct Options
    {
        /** The application's data folder; items live in its "News" folder. */
        juce::File dataFolder;
        /** The https address of the news list; empty: no news. */
        juce::String listAddress;
        juce::String bundleIdentifier;
        quillet::online::FetchTrust trust;
        /** Opens a page the user clicked (checked again there). */
        std::function<void (const juce::String&)> openPage;
    };

    /** What one update found, handed from the thread. */
    struct Update
    {
        /** A 200 answer with at least one usable line. */
        bool listUsable = false;
        /** The usable lines' ids, in the list's order. */
        juce::StringArray currentIds;
        std::vector<SxNewsObject::Fields> downloaded;
    };

    SxNewsController (Options options, SxNotifyButton* newsButton);
    ~SxNewsController() override;

    /** Reads the stored items and the viewed list, shows the count and
        starts the update. Nothing without a list address. */
    void start();
    /** Ends the update thread (promptly: downloads are told to stop). */
    void stop();
    bool isUpdating() const;

    /** The list of the current items' pictures at the anchor; marks every
        current item viewed. */
    void showNewsList (juce::Component* anchor);
    SxNewsPopoverComboBox* getPopover() const noexcept { return popover.get(); }

    /** Items this program shows, in the list's order. */
    std::vector<const SxNewsObject*> getShownItems() const;
    int getUnviewedCount() const;
    juce::File getNewsFolder() const;
    juce::File getViewedListFile() const { return getNewsFolder().getChildFile ("News.plist"); }
    bool wasViewed (const juce::String& id) const { return viewed.contains (id); }

    /** Told after each finished update on the message thread (tests). */
    std::function<void()> onUpdated;

    /** The usable lines of a list answer: https, a safe id each, each id
        once, at most the item limit. */
    static std::vector<std::pair<juce::String, juce::String>> parseNewsList (const juce::MemoryBlock& answer);

    void popoverItemChosen (SxPopoverComboBox* list, int index) override;

private:
    friend class SxSetupNewsObjects;
    void handleAsyncUpdate() override;
    void deliver (Update update);
    void loadStoredItems();
    void readViewedList();
    void writeViewedList();
    void showCount();

    Options options;
    SxNotifyButton* button;
    std::vector<std::unique_ptr<SxNewsObject>> items;
    juce::StringArray viewed;
    std::unique_ptr<SxSetupNewsObjects> thread;
    std::unique_ptr<SxNewsPopoverComboBox> popover;
    /** The pages of the list's entries, by position. */
    juce::StringArray popoverPages;
    std::mutex pendingLock;
    std::vector<Update> pending;

    JUCE_DECLARE_NON_COPYABLE (SxNewsController)
};
