#pragma once

#include "platform/PrivateTempFolder.h"
#include "platform/SxProShareApplicationFinder.h"
#include "ui/SxComponent.h"
#include "ui/SxControlChangedCallback.h"
#include "ui/SxScroller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class FindNuvoraAppsThread;
class SxCallOutBox;

/** One program found: its entry and the button that sends the picture to it. */
class ProShareObject
{
public:
    explicit ProShareObject (SxProShareApplicationFinder::Application app);
    const SxProShareApplicationFinder::Application& getApplication() const noexcept { return application; }
    juce::Button& getButton() noexcept { return button; }
    juce::Label& getCaption() noexcept { return caption; }

private:
    SxProShareApplicationFinder::Application application;
    juce::ImageButton button;
    juce::Label caption { "SxShareDialogButtonLabel" };
};

/** Send to app: the maker's other installed programs ("Recommended Apps"),
    found in the background, one button each; a click saves the picture as a
    PNG in a private folder and starts the program with it. */
class SxProShareController : public SxComponent,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater,
                             public SxControlChangedCallback
{
public:
    struct Options
    {
        juce::String prefix;
        juce::String ownIdentifier;
        /** Writes the current picture as a PNG there (behind "Saving..."). */
        std::function<juce::Result (const juce::File&)> writePicture;
        /** The picture's file name without extension. */
        std::function<juce::String()> pictureName;
        /** Starts the program; the desktop's launcher by default. */
        std::function<bool (const std::vector<std::string>&)> launch;
        juce::Array<juce::File> folders = SxProShareApplicationFinder::applicationFolders();
    };

    static constexpr int panelWidth = 320;
    static constexpr int panelHeight = 150;

    explicit SxProShareController (Options options);
    ~SxProShareController() override;

    /** Looks for the programs again in the background. */
    void startSearch();
    bool isSearching() const;
    /** The panel in a call-out box pointing at the anchor. */
    void showPanel (juce::Component* anchor);
    void closePanel();
    bool isPanelShowing() const noexcept { return box != nullptr; }

    const std::vector<std::unique_ptr<ProShareObject>>& getFound() const noexcept { return found; }
    /** Saves the picture and starts the program found at index. */
    juce::Result sendTo (int index);
    /** The folder pictures are sent from (made on the first send). */
    juce::File getSendFolder() const { return sendFolder != nullptr ? sendFolder->getFolder() : juce::File(); }

    std::function<void()> onSearchFinished;

    void buttonClicked (juce::Button*) override;
    void resized() override;
    /** The box was dismissed by a click outside it. */
    void controlChanged (juce::Component*) override { closePanel(); }

private:
    friend class FindNuvoraAppsThread;
    void handleAsyncUpdate() override;
    void rebuildButtons();

    Options options;
    std::unique_ptr<FindNuvoraAppsThread> thread;
    std::mutex resultLock;
    std::optional<std::vector<SxProShareApplicationFinder::Application>> result;
    std::vector<std::unique_ptr<ProShareObject>> found;
    SxScroller scroller { "SxProShareControllerScroller" };
    juce::Component inner;
    juce::Label title { "recommendedAppsLabel", "Recommended Apps" };
    juce::Label blank { "Blank", "Blank" };
    juce::TextButton closeButton { "closeImage" };
    std::unique_ptr<SxCallOutBox> box;
    std::unique_ptr<quillet::platform::PrivateTempFolder> sendFolder;

    JUCE_DECLARE_NON_COPYABLE (SxProShareController)
};
