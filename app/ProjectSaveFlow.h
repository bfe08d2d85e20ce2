#pragma once

#include "app/ThreadedActivityWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class GenericAppComponent;

/** Writes a project on its own thread while the window waits. */
class SaveProjectActivityWindow : public ThreadedActivityWindow
{
public:
    static constexpr int stopTimeoutMs = 10000;

    SaveProjectActivityWindow (std::function<juce::Result()> work, juce::Component& parent, SxModalHost& host);
    /** Runs the work; its result (a failure when it never ran). */
    juce::Result save();

private:
    void run() override;

    std::function<juce::Result()> work;
    juce::Result result { juce::Result::fail ("The project was not written.") };
};

namespace quillet::app
{
/** What happens around saving a project: the question before a changed
    document is replaced, saving in place or through the save panel, and
    opening the file that waited for the save. The document counts as saved
    (the fresh-project keys) only once the file was really written, and the
    waiting file opens only after that. */
class ProjectSaveFlow
{
public:
    /** The one-shot timer of the main component that starts a save the
        panel asked for, once the panel is gone. */
    static constexpr int saveTimerId = 303;
    static constexpr int saveDelayMs = 75;

    explicit ProjectSaveFlow (GenericAppComponent& owner);

    /** Run first when a project is to replace the document: true when the
        opening may go on now. Asks "Save Image?" when the document changed;
        Cancel stops, No goes on, Yes saves (in place, or through the panel,
        which then opens pending itself once the save has finished). */
    bool settleUnsavedChanges (const juce::File& pending);
    /** In place when "ImagePath" names a project, else through the panel. */
    void saveProject (bool continueAfterSave);
    /** The save timer's work. */
    void runPendingSave();

    /** Yes / No / Cancel as 1 / 2 / 0; the framework's modal box by default. */
    std::function<int()> askToSave;
    /** The file chosen in the save panel, or none (cancelled); the save
        panel of pictures without its accessory by default. */
    std::function<juce::File (const juce::File& folder, const juce::String& name)> chooseTarget;
    /** Called on the message thread before a save, gives the work that writes
        the project (run on the save window's thread); the main component's
        writer by default. */
    std::function<std::function<juce::Result()> (const juce::File& target)> prepareWrite;

    /** Where the save and open panels start: "LastDirectoryForSave" when
        it still exists, else the pictures' usual folder. */
    juce::File startFolder() const;
    /** Whether the name ends in "." plus the product's project extension. */
    bool isProjectPath (const juce::String& path) const;

private:
    bool saveInPlace (const juce::File& target);
    juce::Result write (const juce::File& target);
    void markSaved();
    void saveFailed (const juce::File& target, const juce::String& reason);
    void openPendingFile();

    GenericAppComponent& owner;
    juce::File pendingTarget;
    bool continuePending = false;
};
} // namespace quillet::app
