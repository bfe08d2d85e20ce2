/*
 * Searches for programs on a background thread, passes the result to the message thread through a
 * locked optional and an async update, and builds a row of icon buttons from it there. A click
 * closes the call-out box first and then, in a later message, writes the picture into a private
 * temporary folder and starts the chosen program with it. The component is itself the content of
 * the box, so the box has to go before the component does.
 */
#include "online/SxProShareController.h"

#include "online/OnlineFetch.h"
#include "platform/UrlLauncher.h"
#include "ui/SxAlertComponent.h"
#include "ui/SxBoundsText.h"
#include "ui/SxCallOutBox.h"
#include "ui/SxModalHost.h"
#include "ui/SxPanelImages.h"

namespace
{
constexpr int tileWidth = 90;
constexpr int iconSide = 56;

// A file that cannot be read within the size limit or does not decode ends at the same fallback as
// a theme name, so a bad entry still gets a button.
juce::Image iconFor (const juce::String& icon)
{
    // Only a picture file named by its whole path; theme names fall back.
    if (juce::File::isAbsolutePath (icon))
        if (const auto bytes = quillet::online::readBoundedFile (juce::File (icon), (juce::int64) quillet::online::limits::pictureBytes))
            if (auto image = quillet::online::decodeBoundedPicture (*bytes); image.isValid())
                return image;
    return SxPanelImages::applicationIcon();
}
} // namespace

/** Reads the desktop's application entries away from the message thread. */
class FindNuvoraAppsThread : public juce::Thread
{
public:
    explicit FindNuvoraAppsThread (SxProShareController& owner) : juce::Thread ("FindNuvoraAppsThread"), controller (owner) {}
    // Signals the thread and waits up to 5000 ms, because run() works on the controller's options,
    // lock and result.
    ~FindNuvoraAppsThread() override { stopThread (5000); }
    void run() override
    {
        // The options are read here without the lock, so they must not change while a search runs.
        auto apps = SxProShareApplicationFinder::findApplications (controller.options.prefix, controller.options.ownIdentifier,
                                                                   controller.options.folders);
        if (threadShouldExit())
            return;
        {
            // Only the move happens under the lock, so the message thread does not wait for the
            // folder scan.
            const std::lock_guard<std::mutex> lock (controller.resultLock);
            controller.result = std::move (apps);
        }
        controller.triggerAsyncUpdate();
    }

private:
    SxProShareController& controller;
};

ProShareObject::ProShareObject (SxProShareApplicationFinder::Application app) : application (std::move (app))
{
    button.setName (application.id);
    const auto icon = iconFor (application.icon);
    // The button keeps its size and the icon is scaled into it in proportion. One image serves all
    // three states: plain, with a 10% white tint under the mouse, and with 20% black while
    // pressed.
    button.setImages (false, true, true, icon, 1.0f, {}, icon, 1.0f, juce::Colours::white.withAlpha (0.1f), icon, 1.0f,
                      juce::Colours::black.withAlpha (0.2f));
    button.setTooltip (application.name);
    caption.setText (application.name, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    caption.setFont (juce::Font (12.0f));
    // Clicks pass through the caption, so only the icon starts a send.
    caption.setInterceptsMouseClicks (false, false);
}

//==============================================================================
SxProShareController::SxProShareController (Options o) : SxComponent ("SxProShareController"), options (std::move (o))
{
    // With a default in place sendTo() can call launch without a check; writePicture has no
    // default and is tested on each send.
    if (! options.launch)
        options.launch = [] (const std::vector<std::string>& arguments) { return quillet::platform::startDetached (arguments); };
    setSize (panelWidth, panelHeight);
    title.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);
    scroller.setComponentID ("scrollerComponent");
    scroller.setScrollBarsShown (false, true);
    // inner is a member, so the scroller must not take ownership of it.
    scroller.setViewedComponent (&inner, false);
    addAndMakeVisible (scroller);
    blank.setColour (juce::Label::textColourId, juce::Colour (200, 200, 200));
    blank.setJustificationType (juce::Justification::centred);
    inner.addAndMakeVisible (blank);
    closeButton.setButtonText ("x");
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
    rebuildButtons();
}

SxProShareController::~SxProShareController()
{
    // The thread ends first because it can still trigger an update; cancelling before that could
    // leave one pending for a destroyed object.
    thread.reset();
    cancelPendingUpdate();
    closePanel();
    closeButton.removeListener (this);
    for (auto& object : found)
        object->getButton().removeListener (this);
}

// A call during a running search is ignored. Otherwise the finished thread object is replaced by a
// new one.
void SxProShareController::startSearch()
{
    if (isSearching())
        return;
    thread = std::make_unique<FindNuvoraAppsThread> (*this);
    thread->startThread (juce::Thread::Priority::low);
}

// This turns false when the thread ends, which can be before handleAsyncUpdate() has filled found;
// onSearchFinished marks the point where the list is ready.
bool SxProShareController::isSearching() const { return thread != nullptr && thread->isThreadRunning(); }

void SxProShareController::handleAsyncUpdate()
{
    std::optional<std::vector<SxProShareApplicationFinder::Application>> arrived;
    {
        const std::lock_guard<std::mutex> lock (resultLock);
        // Swapping leaves the shared optional empty, so a result is used once and the buttons are
        // rebuilt outside the lock.
        arrived.swap (result);
    }
    // An empty list still counts as arrived and clears the old buttons; no result at all leaves
    // them as they are.
    if (arrived)
    {
        for (auto& object : found)
            object->getButton().removeListener (this);
        found.clear();
        for (auto& app : *arrived)
            found.push_back (std::make_unique<ProShareObject> (std::move (app)));
        rebuildButtons();
    }
    if (onSearchFinished)
        onSearchFinished();
}

void SxProShareController::rebuildButtons()
{
    // This only detaches the children; they belong to found and to the blank member.
    inner.removeAllChildren();
    // The 30 pixels are the title strip that resized() leaves above the scroller, so inner is 120
    // high.
    const int height = panelHeight - 30;
    if (found.empty())
    {
        inner.setSize (panelWidth, height);
        inner.addAndMakeVisible (blank);
        blank.setBounds (0, 0, panelWidth, height);
    }
    int x = 0;
    for (auto& object : found)
    {
        object->getButton().addListener (this);
        inner.addAndMakeVisible (object->getButton());
        inner.addAndMakeVisible (object->getCaption());
        // The icon is centred in its tile: (90 - 56) / 2 leaves 17 pixels on each side.
        object->getButton().setBounds (x + (tileWidth - iconSide) / 2, 10, iconSide, iconSide);
        object->getCaption().setBounds (x, 10 + iconSide + 4, tileWidth, 36);
        x += tileWidth;
    }
    if (! found.empty())
        inner.setSize (juce::jmax (panelWidth, x), height);
    resized();
}

void SxProShareController::resized()
{
    title.setBounds (0, 0, getWidth(), 26);
    closeButton.setBounds (getWidth() - 26, 3, 22, 20);
    // The scroller fills what is below the title.
    scroller.setBounds (0, 30, getWidth(), getHeight() - 30);
}

void SxProShareController::showPanel (juce::Component* anchor)
{
    if (anchor == nullptr || box != nullptr)
        return;
    auto* host = SxModalHost::getCurrent();
    auto* parent = host != nullptr ? host->getHostComponent() : nullptr;
    // The area is in the host component's coordinates when there is one, else in screen
    // coordinates, to match the parent given to the box.
    const auto area = parent != nullptr ? parent->getLocalArea (anchor, anchor->getLocalBounds()) : anchor->getScreenBounds();
    box = std::make_unique<SxCallOutBox> (*this, area, parent, true);
    box->dismissCallback = this;
    box->showModally();
}

void SxProShareController::closePanel()
{
    if (box == nullptr)
        return;
    // Emptying the member first makes a nested call during endModally() return at the check above.
    auto closing = std::move (box);
    closing->endModally();
    closing.reset();
}

juce::Result SxProShareController::sendTo (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) found.size()) || ! options.writePicture)
        return juce::Result::fail ("no such program");
    // The folder is made once and reused by later sends.
    if (sendFolder == nullptr)
        sendFolder = std::make_unique<quillet::platform::PrivateTempFolder> ("Nuvora");
    if (! sendFolder->isValid())
        return juce::Result::fail (sendFolder->getError());
    auto name = options.pictureName ? options.pictureName() : juce::String();
    name = juce::File::createLegalFileName (name.isEmpty() ? juce::String ("Picture") : name);
    // A leading dot would hide the file and a leading dash could be read as an option: "-trip"
    // becomes "Picture -trip".
    if (name.startsWithChar ('.') || name.startsWithChar ('-'))
        name = "Picture " + name;
    // A name already used gets a number, so a picture sent earlier, perhaps still open in a
    // program, is not overwritten.
    const auto target = sendFolder->getFolder().getNonexistentChildFile (name, ".png", false);
    const auto written = options.writePicture (target);
    if (written.failed())
        return written;
    quillet::platform::PrivateTempFolder::restrictToOwner (target);
    const auto command = SxProShareApplicationFinder::commandForFile (found[(size_t) index]->getApplication().exec, target);
    if (! command || ! options.launch (*command))
        return juce::Result::fail ("the program could not be started");
    return juce::Result::ok();
}

void SxProShareController::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
    {
        closePanel();
        return;
    }
    for (size_t i = 0; i < found.size(); ++i)
        if (&found[i]->getButton() == button)
        {
            closePanel();
            // After the box has gone: the save runs its own modal window.
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SxProShareController> (this), i] {
                // The pointer is null if the controller was deleted before this message ran.
                if (safe == nullptr)
                    return;
                const auto sent = safe->sendTo ((int) i);
                if (sent.failed())
                {
                    auto* alert = new SxAlertComponent ("sendToAppAlert", "Cannot Send Picture",
                                                        "The picture could not be sent: " + sent.getErrorMessage(), nullptr);
                    // When show() returns false the alert still belongs to this code.
                    if (! alert->show())
                        delete alert;
                }
            });
            return;
        }
}
