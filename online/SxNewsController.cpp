#include "online/SxNewsController.h"

#include "platform/AppFolders.h"
#include "platform/UrlLauncher.h"
#include "presets/Utf8Text.h"
#include "presets/XmlText.h"
#include "ui/SxNotifyButton.h"

namespace online = quillet::online;
namespace limits = quillet::online::limits;

/** Downloads the news list and the items not stored yet. */
class SxSetupNewsObjects : public juce::Thread
{
public:
    SxSetupNewsObjects (SxNewsController& owner, juce::StringArray knownIds)
        : juce::Thread ("SxSetupNewsObjects"), controller (owner), known (std::move (knownIds)),
          address (owner.options.listAddress), identifier (owner.options.bundleIdentifier), trust (owner.options.trust)
    {
    }

    ~SxSetupNewsObjects() override { stopThread (10000); }

    void run() override
    {
        SxNewsController::Update update;
        const auto stop = [this] { return threadShouldExit(); };
        const auto list = online::fetchForOnline (address, limits::listBytes, limits::textTimeoutSeconds, trust, stop);
        if (list)
        {
            const auto lines = SxNewsController::parseNewsList (*list);
            update.listUsable = ! lines.empty();
            for (const auto& [url, id] : lines)
            {
                if (threadShouldExit())
                    return;
                update.currentIds.add (id);
                if (! known.contains (id))
                    if (auto fields = downloadItem (url, id))
                        update.downloaded.push_back (std::move (*fields));
            }
        }
        if (! threadShouldExit())
            controller.deliver (std::move (update));
    }

private:
    std::optional<SxNewsObject::Fields> downloadItem (const juce::String& url, const juce::String& id)
    {
        const auto stop = [this] { return threadShouldExit(); };
        const auto answer = online::fetchForOnline (url, limits::itemBytes, limits::textTimeoutSeconds, trust, stop);
        if (! answer)
            return std::nullopt;
        auto fields = SxNewsObject::parseItemAnswer (*answer, id, url);
        if (! fields || fields->imageURL.isEmpty())
            return std::nullopt;
        // An item for other programs is kept without its picture: known, so
        // it is not asked for again, and never shown here.
        if (! online::isShownForIdentifier (identifier, fields->blacklistString, fields->whitelistString))
            return fields;
        auto picture = online::fetchForOnline (fields->imageURL, limits::pictureBytes, limits::pictureTimeoutSeconds, trust, stop);
        if (! picture || ! online::decodeBoundedPicture (*picture).isValid())
            return std::nullopt;
        fields->image = std::move (*picture);
        return fields;
    }

    SxNewsController& controller;
    const juce::StringArray known;
    const juce::String address, identifier;
    const online::FetchTrust trust;
};

//==============================================================================
SxNewsController::SxNewsController (Options o, SxNotifyButton* newsButton) : options (std::move (o)), button (newsButton)
{
}

SxNewsController::~SxNewsController()
{
    stop();
    cancelPendingUpdate();
    if (popover != nullptr)
        popover->closePopup();
}

juce::File SxNewsController::getNewsFolder() const { return options.dataFolder.getChildFile ("News"); }

void SxNewsController::start()
{
    if (options.listAddress.isEmpty() || thread != nullptr)
        return;
    quillet::platform::createPrivateFolder (getNewsFolder());
    loadStoredItems();
    readViewedList();
    showCount();

    juce::StringArray known;
    for (const auto& item : items)
        known.add (item->getId());
    thread = std::make_unique<SxSetupNewsObjects> (*this, known);
    thread->startThread (juce::Thread::Priority::low);
}

void SxNewsController::stop()
{
    if (thread != nullptr)
    {
        thread->signalThreadShouldExit();
        thread->stopThread (10000);
        thread.reset();
    }
}

bool SxNewsController::isUpdating() const { return thread != nullptr && thread->isThreadRunning(); }

std::vector<std::pair<juce::String, juce::String>> SxNewsController::parseNewsList (const juce::MemoryBlock& answer)
{
    std::vector<std::pair<juce::String, juce::String>> lines;
    if (answer.getSize() > limits::listBytes)
        return lines;
    juce::StringArray texts;
    texts.addLines (Utf8Text::fromBytes (static_cast<const char*> (answer.getData()), answer.getSize()));
    juce::StringArray seen;
    for (auto text : texts)
    {
        text = text.trim();
        if (text.isEmpty() || ! online::isSafeId (online::idFromAddress (text)) || ! quillet::platform::isFetchableAddress (text))
            continue;
        const auto id = online::idFromAddress (text);
        if (seen.contains (id))
            continue;
        seen.add (id);
        lines.emplace_back (text, id);
        if ((int) lines.size() == limits::maximumNewsItems)
            break;
    }
    return lines;
}

void SxNewsController::loadStoredItems()
{
    items.clear();
    for (const auto& file : getNewsFolder().findChildFiles (juce::File::findFiles, false, "*.newsObject"))
        if (auto item = SxNewsObject::load (file))
            items.push_back (std::move (item));
    std::sort (items.begin(), items.end(), [] (const auto& a, const auto& b) { return a->getId() < b->getId(); });
}

void SxNewsController::readViewedList()
{
    viewed.clear();
    const auto bytes = online::readBoundedFile (getViewedListFile(), limits::itemBytes * 4);
    if (! bytes)
        return;
    auto xml = XmlText::parse (Utf8Text::fromBytes (static_cast<const char*> (bytes->getData()), bytes->getSize()));
    if (xml == nullptr || ! xml->hasTagName ("NuvoNotificationMaster"))
        return;
    juce::PropertySet set;
    set.restoreFromXml (*xml);
    for (const auto& key : set.getAllProperties().getAllKeys())
        if (key.endsWith ("Viewed") && set.getBoolValue (key, false))
            viewed.add (key.dropLastCharacters (6));
}

void SxNewsController::writeViewedList()
{
    juce::PropertySet set;
    viewed.clear();
    for (const auto& item : items)
    {
        set.setValue (item->getId() + "Viewed", true);
        viewed.add (item->getId());
    }
    const auto xml = set.createXml ("NuvoNotificationMaster");
    const auto text = XmlText::toOneLineDocument (*xml);
    const auto* utf8 = text.toRawUTF8();
    online::writePrivateFile (getViewedListFile(), utf8, std::strlen (utf8));
}

std::vector<const SxNewsObject*> SxNewsController::getShownItems() const
{
    std::vector<const SxNewsObject*> shown;
    for (const auto& item : items)
        if (item->isShownFor (options.bundleIdentifier) && item->getPicture().isValid())
            shown.push_back (item.get());
    return shown;
}

int SxNewsController::getUnviewedCount() const
{
    int count = 0;
    for (const auto* item : getShownItems())
        if (! viewed.contains (item->getId()))
            ++count;
    return count;
}

void SxNewsController::showCount()
{
    if (button != nullptr)
        button->setCount (getUnviewedCount());
}

void SxNewsController::deliver (Update update)
{
    {
        const std::lock_guard<std::mutex> lock (pendingLock);
        pending.push_back (std::move (update));
    }
    triggerAsyncUpdate();
}

void SxNewsController::handleAsyncUpdate()
{
    std::vector<Update> arrived;
    {
        const std::lock_guard<std::mutex> lock (pendingLock);
        arrived.swap (pending);
    }
    for (auto& update : arrived)
    {
        for (auto& fields : update.downloaded)
        {
            auto item = std::make_unique<SxNewsObject> (std::move (fields));
            item->save (getNewsFolder());
            items.erase (std::remove_if (items.begin(), items.end(), [&] (const auto& i) { return i->getId() == item->getId(); }),
                         items.end());
            items.push_back (std::move (item));
        }
        // Only a real list prunes: an error page or an empty answer keeps
        // everything that is stored.
        if (update.listUsable)
        {
            for (const auto& file : getNewsFolder().findChildFiles (juce::File::findFiles, false, "*.news*"))
                if (! update.currentIds.contains (file.getFileNameWithoutExtension()))
                    file.deleteFile();
            items.erase (std::remove_if (items.begin(), items.end(),
                                         [&] (const auto& i) { return ! update.currentIds.contains (i->getId()); }),
                         items.end());
            std::sort (items.begin(), items.end(), [&] (const auto& a, const auto& b) {
                return update.currentIds.indexOf (a->getId()) < update.currentIds.indexOf (b->getId());
            });
        }
    }
    showCount();
    if (onUpdated)
        onUpdated();
}

void SxNewsController::showNewsList (juce::Component* anchor)
{
    if (anchor == nullptr || (popover != nullptr && popover->isPopupShowing()))
        return;
    popover = std::make_unique<SxNewsPopoverComboBox>();
    popover->setCallback (this);
    popoverPages.clear();
    for (const auto* item : getShownItems())
    {
        popover->addNewsItem (item->getPicture());
        popoverPages.add (item->getFields().navigateToURL);
    }
    writeViewedList();
    showCount();
    if (! popoverPages.isEmpty())
        popover->showPopup (anchor);
}

void SxNewsController::popoverItemChosen (SxPopoverComboBox*, int index)
{
    const auto page = popoverPages[index];
    // Only web and mail pages open; anything else the server sent is dropped.
    if (options.openPage && quillet::platform::isLaunchableAddress (page))
        options.openPage (page);
}
