/*
 * Shows at most one stored notification per run as an overlay, and fetches a new one when none is
 * waiting. start looks on disk first and otherwise launches a background thread, whose result
 * passes through deliver and handleAsyncUpdate to a saved file that findWaiting loads again.
 * showWaiting puts it on a parent component, and closing it records its id and deletes its files.
 * The thread and the controller share only pending, guarded by pendingLock; waiting and shownIds
 * are not locked and stay off the fetch thread.
 */
#include "online/SxAdvertisementClass.h"

#include "platform/AppFolders.h"
#include "platform/UrlLauncher.h"
#include "presets/Utf8Text.h"
#include "presets/XmlText.h"
#include "ui/SxBoundsText.h"

namespace online = quillet::online;
namespace limits = quillet::online::limits;

/** Fetches the one notification the feed offers, with its picture. */
class SxSetupNuvoNotifications : public juce::Thread
{
public:
    // Copies all that run reads while still on the creating thread, so the fetch does not touch
    // the controller's options or shownIds. Its one call back into the controller is deliver.
    SxSetupNuvoNotifications (SxAdvertisementClass& owner, juce::StringArray shown)
        : juce::Thread ("SxSetupNuvoNotifications"), controller (owner), alreadyShown (std::move (shown)),
          address (owner.options.feedAddress), identifier (owner.options.bundleIdentifier), trust (owner.options.trust)
    {
    }
    ~SxSetupNuvoNotifications() override { stopThread (10000); }

    void run() override
    {
        const auto stop = [this] { return threadShouldExit(); };
        const auto answer = online::fetchForOnline (address, limits::itemBytes, limits::textTimeoutSeconds, trust, stop);
        if (! answer)
            return;
        // The checks that need no picture come first, so a notification already shown or
        // blacklisted costs just one small download.
        auto fields = SxNuvoNotification::parseFeedAnswer (*answer, address, identifier);
        if (! fields || alreadyShown.contains (fields->notificationID)
            || ! online::isShownForIdentifier (identifier, fields->blacklist, {}))
            return;
        // The picture is decoded here only to prove that it can be shown; the downloaded bytes are
        // what is passed on. The last exit test keeps a stopped fetch from delivering.
        auto picture = online::fetchForOnline (fields->imageURL, limits::pictureBytes, limits::pictureTimeoutSeconds, trust, stop);
        if (! picture || ! online::decodeBoundedPicture (*picture).isValid() || threadShouldExit())
            return;
        fields->image = std::move (*picture);
        controller.deliver (std::move (*fields));
    }

private:
    SxAdvertisementClass& controller;
    const juce::StringArray alreadyShown;
    const juce::String address, identifier;
    const online::FetchTrust trust;
};

//==============================================================================
SxAdvertisementClass::SxAdvertisementClass (Options o) : options (std::move (o))
{
    setName ("SxAdvertisementClass");
    setWantsKeyboardFocus (true);
    pictureButton.addListener (this);
    addAndMakeVisible (pictureButton);
    closeButton.setButtonText ("Close");
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
}

SxAdvertisementClass::~SxAdvertisementClass()
{
    // The thread must end first: while it runs it can still trigger an update, which
    // cancelPendingUpdate then removes.
    stop();
    cancelPendingUpdate();
    pictureButton.removeListener (this);
    closeButton.removeListener (this);
}

void SxAdvertisementClass::start()
{
    // The thread object outlives its run, so another start does nothing until stop has cleared it.
    if (options.feedAddress.isEmpty() || thread != nullptr)
        return;
    quillet::platform::createPrivateFolder (getReminderFolder());
    quillet::platform::createPrivateFolder (getShownListFile().getParentDirectory());
    // The list must be read before the search, since findWaiting drops whatever it names. A
    // notification found on disk makes a fetch unnecessary.
    readShownList();
    findWaiting();
    if (waiting != nullptr)
        return;
    thread = std::make_unique<SxSetupNuvoNotifications> (*this, shownIds);
    thread->startThread (juce::Thread::Priority::low);
}

void SxAdvertisementClass::stop()
{
    if (thread != nullptr)
    {
        thread->signalThreadShouldExit();
        thread->stopThread (10000);
        thread.reset();
    }
}

bool SxAdvertisementClass::isFetching() const { return thread != nullptr && thread->isThreadRunning(); }

void SxAdvertisementClass::readShownList()
{
    shownIds.clear();
    // A list that is missing, malformed or larger than 4 * 64 KiB = 256 KiB leaves shownIds empty,
    // so no notification counts as shown.
    const auto bytes = online::readBoundedFile (getShownListFile(), limits::itemBytes * 4);
    if (! bytes)
        return;
    auto xml = XmlText::parse (Utf8Text::fromBytes (static_cast<const char*> (bytes->getData()), bytes->getSize()));
    if (xml == nullptr || ! xml->hasTagName ("NuvoNotificationMaster"))
        return;
    juce::PropertySet set;
    set.restoreFromXml (*xml);
    for (const auto& key : set.getAllProperties().getAllKeys())
        if (set.getBoolValue (key, false))
            shownIds.add (key);
}

void SxAdvertisementClass::writeShownList()
{
    juce::PropertySet set;
    for (const auto& id : shownIds)
        set.setValue (id, true);
    const auto xml = set.createXml ("NuvoNotificationMaster");
    const auto text = XmlText::toOneLineDocument (*xml);
    const auto* utf8 = text.toRawUTF8();
    online::writePrivateFile (getShownListFile(), utf8, std::strlen (utf8));
}

void SxAdvertisementClass::findWaiting()
{
    waiting.reset();
    auto files = getReminderFolder().findChildFiles (juce::File::findFiles, false, "*.nuvoNotification");
    // Sorting makes the choice independent of the order the folder is listed in. The first file
    // that fits is taken and later ones stay on disk for another search; files that fail to load
    // are passed over, not deleted.
    files.sort();
    for (const auto& file : files)
    {
        auto notification = SxNuvoNotification::load (file);
        if (notification == nullptr)
            continue;
        // Shown before, or not for us: it has no reason to stay.
        if (shownIds.contains (notification->getId()) || ! notification->isShownFor (options.bundleIdentifier))
        {
            notification->deleteFiles (getReminderFolder());
            continue;
        }
        waiting = std::move (notification);
        return;
    }
}

// Called on the fetch thread. The lock is released before the update is triggered, and JUCE then
// runs handleAsyncUpdate on the message thread.
void SxAdvertisementClass::deliver (SxNuvoNotification::Fields fields)
{
    {
        const std::lock_guard<std::mutex> lock (pendingLock);
        pending = std::move (fields);
    }
    triggerAsyncUpdate();
}

void SxAdvertisementClass::handleAsyncUpdate()
{
    std::optional<SxNuvoNotification::Fields> arrived;
    {
        const std::lock_guard<std::mutex> lock (pendingLock);
        // The swap empties pending, so a result is handled once, and the lock is not held during
        // the file work below.
        arrived.swap (pending);
    }
    if (arrived && waiting == nullptr)
    {
        // Saved and then loaded again through findWaiting, so a fresh notification passes the same
        // filters as one left from an earlier run. One already waiting is not replaced.
        SxNuvoNotification notification (std::move (*arrived));
        if (notification.save (getReminderFolder()))
            findWaiting();
    }
    // Reached after each delivery, even when saving failed, so the receiver cannot take it as a
    // sign that something is waiting. A fetch that ends without a result does not get here.
    if (onFetched)
        onFetched();
}

bool SxAdvertisementClass::showWaiting (juce::Component& parent)
{
    if (waiting == nullptr || shownThisRun)
        return false;
    // Stays set after closing, so a second call in the same run shows nothing. The id is not
    // recorded as shown until closeNotification.
    shownThisRun = true;
    const auto& picture = waiting->getPicture();
    pictureButton.setImages (false, true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 0.9f, {});
    parent.addAndMakeVisible (*this);
    SxBoundsText::apply (*this, "0, 0, left + parent.width, top + parent.height");
    // JUCE calls resized by itself only when the size changes; this lays out the new picture even
    // if the bounds were already right.
    resized();
    toFront (true);
    if (isShowing())
        grabKeyboardFocus(); // Escape closes it
    if (options.shownCallback)
        options.shownCallback (waiting->getId());
    return true;
}

void SxAdvertisementClass::closeNotification()
{
    if (waiting != nullptr)
    {
        // The id is written before the files go, so if deleting fails, a later findWaiting still
        // recognises the notification and drops it.
        shownIds.addIfNotAlreadyThere (waiting->getId());
        writeShownList();
        waiting->deleteFiles (getReminderFolder());
        waiting.reset();
    }
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void SxAdvertisementClass::buttonClicked (juce::Button* button)
{
    if (button == &pictureButton && waiting != nullptr)
    {
        // Taken as a copy, so the address stays valid even if openPage leads to waiting being
        // reset.
        const auto page = waiting->getFields().navigateToURL;
        if (options.openPage && quillet::platform::isLaunchableAddress (page))
            options.openPage (page);
    }
    closeNotification();
}

bool SxAdvertisementClass::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;
    closeNotification();
    return true;
}

void SxAdvertisementClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.6f));
}

void SxAdvertisementClass::resized()
{
    // The picture at its own size, smaller only when the window is.
    const auto area = getLocalBounds().reduced (40).toFloat();
    // One branch yields a temporary, so the expression is an Image value that the reference keeps
    // alive; copying an Image shares its pixels. In a 1000 x 800 window the area is 920 x 720, and
    // a 1840 x 720 picture is halved to 920 x 360 and centred with its top at 220.
    const auto& picture = waiting != nullptr ? waiting->getPicture() : juce::Image();
    const auto placed = picture.isValid()
                            ? juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize)
                                  .appliedTo (picture.getBounds().toFloat(), area)
                            : area;
    pictureButton.setBounds (placed.toNearestInt());
    // Right-aligned with the 40 pixel margin: at width 1000 it spans 880 to 920. Its bottom edge,
    // 8 + 24 = 32, lies above the picture area's top at 40.
    closeButton.setBounds (getWidth() - 40 - 80, 8, 80, 24);
}
