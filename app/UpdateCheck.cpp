/*
 * Fetches a version feed on a background thread, compares its version with the running one and
 * tells the user the result. start launches a Worker, which downloads and parses, then posts the
 * outcome to the message thread, where finished records it and picks the alert. The worker's weak
 * reference to its owner is followed only there, so a result that arrives after the owner is gone
 * is dropped. If the user accepts the offer of a newer version, controlChanged opens the page kept
 * by finished.
 */
#include "app/UpdateCheck.h"

#include "presets/Utf8Text.h"
#include "ui/SxAlertComponent.h"

namespace
{
constexpr int feedTimeoutSeconds = 15;
constexpr int stopWaitMs = 5000;
}

// Copies the address, version and certificate file when it is made, so run reads nothing from the
// UpdateCheck on its own thread.
class UpdateCheck::Worker : public juce::Thread
{
public:
    Worker (UpdateCheck& ownerToUse, const juce::String& addressToUse, bool userAskedToUse)
        : juce::Thread ("UpdateCheckThread"), owner (&ownerToUse), address (addressToUse),
          userAsked (userAskedToUse), currentVersion (ownerToUse.currentVersion), trusted (ownerToUse.trusted)
    {
    }

    // Signals the thread and waits up to stopWaitMs; the shouldStop hook in run is how a download
    // under way learns of the signal.
    ~Worker() override { stopThread (stopWaitMs); }

    void run() override
    {
        quillet::platform::HttpsFetchOptions options;
        options.maximumBytes = maximumFeedBytes;
        options.timeoutSeconds = feedTimeoutSeconds;
        options.trustedCertificates = trusted;
        options.shouldStop = [this] { return threadShouldExit(); };
        const auto download = quillet::platform::fetchHttps (address, options);
        // A cancelled check is not a failed one, so nothing is reported.
        if (threadShouldExit())
            return;

        // A failed download and an unreadable feed both keep this outcome; only the error text
        // differs.
        Outcome outcome = Outcome::failed;
        Feed feed;
        juce::String error = download.error;
        if (download.ok)
        {
            if (auto parsed = parseFeed (download.body))
            {
                feed = *parsed;
                // A feed that names the same or an older version counts as current.
                outcome = feed.version > currentVersion ? Outcome::newer : Outcome::current;
            }
            else
                error = "the answer is not a version feed";
        }

        // Everything is captured by value, because the worker may be destroyed before the message
        // thread gets to this.
        juce::MessageManager::callAsync ([weak = owner, outcome, feed, error, asked = userAsked] {
            if (auto* check = weak.get())
                check->finished (outcome, feed, error, asked);
        });
    }

private:
    juce::WeakReference<UpdateCheck> owner;
    const juce::String address;
    const bool userAsked;
    const int currentVersion;
    const juce::File trusted;
};

UpdateCheck::UpdateCheck (int version, std::function<void (const juce::String&)> opener)
    : currentVersion (version), openAddress (std::move (opener))
{
}

UpdateCheck::~UpdateCheck()
{
    // The worker goes first, as its thread may still be posting a result. Clearing the reference
    // then turns a result still waiting in the queue into a no-op.
    worker.reset();
    masterReference.clear();
}

bool UpdateCheck::isRunning() const
{
    return worker != nullptr && worker->isThreadRunning();
}

void UpdateCheck::start (const juce::String& feedAddress, bool userAsked)
{
    if (isRunning())
        return;

    // Reported through finished like any other failure, but at once and without a thread, so an
    // unasked check stays silent here too.
    if (! quillet::platform::isFetchableAddress (feedAddress))
    {
        const auto why = feedAddress.isEmpty() ? juce::String ("no address of a version feed is set")
                                               : juce::String ("the feed address is not an https address");
        finished (Outcome::failed, {}, why, userAsked);
        return;
    }

    // This destroys the previous worker, whose thread has already ended, so there is no wait.
    worker = std::make_unique<Worker> (*this, feedAddress, userAsked);
    worker->startThread (juce::Thread::Priority::low);
}

//==============================================================================
std::optional<UpdateCheck::Feed> UpdateCheck::parseFeed (const juce::MemoryBlock& text)
{
    if (text.getSize() == 0 || text.getSize() > maximumFeedBytes)
        return std::nullopt;
    // Through our own decoder: JUCE trusts a string to be well-formed UTF-8,
    // and trimming or cutting a malformed line read past its end.
    const auto content = Utf8Text::fromBytes (static_cast<const char*> (text.getData()), text.getSize());

    Feed feed;
    // Real versions are never negative, so -1 stands both for a missing version line and for one
    // parseVersion rejects. If the key is repeated, the last line counts.
    feed.version = -1;
    for (const auto& rawLine : juce::StringArray::fromLines (content))
    {
        const auto line = rawLine.trim();
        // The first space parts key from value: "version 1.4.2" gives "version" and "1.4.2". Lines
        // with other keys are ignored.
        const auto key = line.upToFirstOccurrenceOf (" ", false, false);
        const auto value = line.fromFirstOccurrenceOf (" ", false, false).trim();
        if (key == "version")
            feed.version = parseVersion (value);
        else if (key == "download" && quillet::platform::isFetchableAddress (value))
            feed.downloadPage = value;
    }
    if (feed.version < 0)
        return std::nullopt;
    return feed;
}

int UpdateCheck::parseVersion (const juce::String& text)
{
    const auto parts = juce::StringArray::fromTokens (text, ".", {});
    if (parts.size() != 3)
        return -1;
    int packed = 0;
    for (const auto& part : parts)
    {
        // Digits only, and three at most, rule out signs and overflow in getIntValue.
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789"))
            return -1;
        const int number = part.getIntValue();
        // A part above 255 would spill into the one before it: 1.256.0 would equal 2.0.0.
        if (number > 255)
            return -1;
        packed = packed * 256 + number;
    }
    return packed;
}

juce::String UpdateCheck::versionText (int packed)
{
    // Undoes the packing: 66562 gives 1, then 260 & 255 = 4, then 2.
    return juce::String (packed >> 16) + "." + juce::String ((packed >> 8) & 255) + "." + juce::String (packed & 255);
}

//==============================================================================
void UpdateCheck::finished (Outcome outcome, const Feed& feed, const juce::String& error, bool userAsked)
{
    // Recorded before any early return, so a silent check leaves its outcome too.
    lastOutcome = outcome;
    if (outcome == Outcome::newer)
    {
        // Kept in a member because the answer to the question comes later, when the feed no longer
        // exists.
        offeredPage = feed.downloadPage;
        const auto message = "Version " + versionText (feed.version) + " of Quillet Art is available (this is "
                             + versionText (currentVersion) + ").";
        if (offeredPage.isEmpty())
        {
            showAlert ("updateAvailableAlert", "Update Available", message);
            return;
        }
        auto* question = SxAlertComponent::makeQuestion ("updateAvailableAlert", "Update Available",
                                                         message + " Open its download page?", this);
        lastAlertName = question->getName();
        // An alert that was not shown still belongs to this function and is deleted here.
        if (! question->show())
            delete question;
        return;
    }

    // At start-up only news is worth an interruption.
    if (! userAsked)
        return;
    if (outcome == Outcome::current)
        showAlert ("upToDateAlert", "Quillet Art Is Up to Date", "Version " + versionText (currentVersion) + " is the newest.");
    else
        showAlert ("updateCheckFailedAlert", "Cannot Check for Updates", "Updates could not be checked: " + error + ".");
}

void UpdateCheck::showAlert (const juce::String& name, const juce::String& title, const juce::String& message)
{
    lastAlertName = name;
    auto* alert = new SxAlertComponent (name, title, message, nullptr);
    if (! alert->show())
        delete alert;
}

void UpdateCheck::controlChanged (juce::Component* component)
{
    auto* alert = dynamic_cast<SxAlertComponent*> (component);
    // The plain alerts are made with a null listener, so this answers the download question. A
    // dismissed question opens nothing.
    if (alert != nullptr && alert->wasAccepted() && offeredPage.isNotEmpty() && openAddress)
        openAddress (offeredPage);
}
