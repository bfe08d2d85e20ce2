/*
 * Settles what happens to a changed document before another one replaces it, and writes projects
 * on a worker thread behind a waiting window. A document that already has a project path is
 * written at once. One that needs the save panel is saved in two steps: the chosen file is kept in
 * pendingTarget, and a timer of the main component leads to runPendingSave. The file that waits to
 * be opened travels through the settings under needsToLoadImagePath; it is opened after a
 * successful save or a cancelled panel, and forgotten after a failed save.
 */
#include "app/ProjectSaveFlow.h"

#include "app/AppSettingsKeys.h"
#include "app/GenericAppComponent.h"
#include "app/ImageSavePanel.h"
#include "presets/ProjectFile.h"
#include "ui/SxAlertComponent.h"

namespace keys = quillet::app::settingsKeys;

SaveProjectActivityWindow::SaveProjectActivityWindow (std::function<juce::Result()> workToRun, juce::Component& parent,
                                                      SxModalHost& host)
    : ThreadedActivityWindow ("Saving Project...", stopTimeoutMs, parent, host), work (std::move (workToRun))
{
}

juce::Result SaveProjectActivityWindow::save()
{
    // Priority 5 of the old ten-step scale is the usual one.
    runWindow (juce::Thread::Priority::normal);
    return result;
}

void SaveProjectActivityWindow::run()
{
    // Calling an empty std::function would throw; skipping it leaves the initial failure in
    // result.
    if (work)
        result = work();
}

namespace quillet::app
{
ProjectSaveFlow::ProjectSaveFlow (GenericAppComponent& ownerToUse) : owner (ownerToUse)
{
    // The default functions capture this, so the flow has to stay at its address for as long as
    // they can be called.
    askToSave = [this] {
        // The null callback makes the box block and return the button. With a callback it would
        // return 0 at once, which settleUnsavedChanges takes for Cancel.
        return juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::NoIcon, "Save Image?",
                                                      "You have unsaved changes. Would you like to save?", {}, {}, {},
                                                      &owner, nullptr);
    };
    chooseTarget = [this] (const juce::File& folder, const juce::String& name) {
        return ImageSavePanel::runModalForDocument (&owner, "Save Project", folder, name, owner.getProjectExtension());
    };
    prepareWrite = [this] (const juce::File& target) { return owner.prepareProjectWrite (target); };
}

bool ProjectSaveFlow::isProjectPath (const juce::String& path) const
{
    const auto extension = owner.getProjectExtension();
    // getFileExtension includes the dot, so with "nvp" the file "Art.NVP" is compared as ".NVP"
    // against ".nvp" and matches. Without the isNotEmpty test an empty extension would match names
    // that end in a bare dot.
    return extension.isNotEmpty() && juce::File (path).getFileExtension().equalsIgnoreCase ("." + extension);
}

bool ProjectSaveFlow::settleUnsavedChanges (const juce::File& pending)
{
    auto* settings = owner.getSettings();
    // A missing key counts as unchanged, so the user is asked only after something has set it to
    // false.
    if (settings == nullptr || settings->getBoolValue (keys::freshProject, true))
        return true;

    switch (askToSave())
    {
        case 0: return false;
        case 2: return true;
        default: break;
    }

    const auto imagePath = settings->getValue (keys::imagePath);
    // The caller opens the file itself after a successful save in place, so pending is not stored
    // here. A failed save returns false and the old document stays.
    if (isProjectPath (imagePath))
        return saveInPlace (juce::File (imagePath));

    // The panel's save opens the pending file itself, once it is written.
    settings->setValue (keys::needsToLoadImagePath, pending.getFullPathName());
    settings->saveIfNeeded();
    saveProject (true);
    // The panel's save has only been scheduled by now, or a cancelled panel has already opened the
    // file; answering true would open it a second time or too early.
    return false;
}

void ProjectSaveFlow::saveProject (bool continueAfterSave)
{
    auto* settings = owner.getSettings();
    if (settings == nullptr || ! owner.isImageLoaded())
        return;

    const auto imagePath = settings->getValue (keys::imagePath);
    if (isProjectPath (imagePath))
    {
        // On failure saveFailed has already cleared the waiting path, so there is nothing left to
        // open.
        if (saveInPlace (juce::File (imagePath)) && continueAfterSave)
            openPendingFile();
        return;
    }

    const auto chosen = chooseTarget (startFolder(), "Project." + owner.getProjectExtension());
    if (chosen == juce::File())
    {
        // Cancelled: the user chose not to keep the changes.
        markSaved();
        if (continueAfterSave)
            openPendingFile();
        return;
    }
    settings->setValue (keys::lastDirectoryForSave, chosen.getParentDirectory().getFullPathName());
    // Both fields must be set before the timer starts, as they are all that runPendingSave knows
    // of this request.
    pendingTarget = chosen;
    continuePending = continueAfterSave;
    // Once the panel has gone from the screen.
    owner.startTimer (saveTimerId, saveDelayMs);
}

void ProjectSaveFlow::runPendingSave()
{
    // Emptying both fields before the write makes a further call, even one during the wait, return
    // without saving twice.
    const auto target = std::exchange (pendingTarget, juce::File());
    const bool continueAfterSave = std::exchange (continuePending, false);
    if (target == juce::File())
        return;

    const auto result = write (target);
    if (result.failed())
        return saveFailed (target, result.getErrorMessage());

    // Set only after a successful write, so the next save goes in place to this file. markSaved
    // then flushes it together with its own keys.
    if (auto* settings = owner.getSettings())
        settings->setValue (keys::imagePath, target.getFullPathName());
    markSaved();
    if (continueAfterSave)
        openPendingFile();
}

bool ProjectSaveFlow::saveInPlace (const juce::File& target)
{
    const auto result = write (target);
    if (result.failed())
    {
        saveFailed (target, result.getErrorMessage());
        return false;
    }
    markSaved();
    return true;
}

juce::Result ProjectSaveFlow::write (const juce::File& target)
{
    auto work = prepareWrite ? prepareWrite (target) : std::function<juce::Result()>();
    // Either no prepareWrite or no work from it ends as an ordinary failure, which the callers
    // report.
    if (! work)
        return juce::Result::fail ("There is no document to save.");
    auto* parent = owner.getDocumentView() != nullptr ? owner.getDocumentView() : &owner;
    SaveProjectActivityWindow window (std::move (work), *parent, owner);
    return window.save();
}

void ProjectSaveFlow::markSaved()
{
    if (auto* settings = owner.getSettings())
    {
        settings->removeValue (keys::freshProjectUndoCount);
        settings->setValue (keys::freshProject, true);
        settings->saveIfNeeded();
    }
}

void ProjectSaveFlow::saveFailed (const juce::File& target, const juce::String& reason)
{
    // Nothing waits for this save any more: the document stays, unsaved.
    if (auto* settings = owner.getSettings())
    {
        settings->setValue (keys::needsToLoadImagePath, juce::String());
        settings->saveIfNeeded();
    }
    auto* alert = new SxAlertComponent ("saveProjectAlert", "Cannot Save Project",
                                        "\"" + target.getFileName() + "\" could not be saved. " + reason, nullptr);
    // When show() returns false the alert still belongs to this function and is deleted here.
    if (! alert->show())
        delete alert;
}

void ProjectSaveFlow::openPendingFile()
{
    auto* settings = owner.getSettings();
    if (settings == nullptr)
        return;
    const auto path = settings->getValue (keys::needsToLoadImagePath);
    // Cleared and flushed before the opening, so a path that turns out to be unusable is not tried
    // again later.
    settings->setValue (keys::needsToLoadImagePath, juce::String());
    settings->saveIfNeeded();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    const juce::File file (path);
    if (! file.existsAsFile())
        return;
    if (isProjectPath (path) || ProjectFile::isProjectName (path))
        owner.openProject (file);
    else
        owner.openImage (file, false);
}

juce::File ProjectSaveFlow::startFolder() const
{
    const auto* settings = owner.getSettings();
    // A value that is missing or not absolute becomes an empty File, which is no directory, so it
    // ends at the owner's folder like a deleted one.
    const juce::File last (settings != nullptr && juce::File::isAbsolutePath (settings->getValue (keys::lastDirectoryForSave))
                               ? settings->getValue (keys::lastDirectoryForSave)
                               : juce::String());
    return last.isDirectory() ? last : owner.getSaveFolder();
}
} // namespace quillet::app
