// Projects of the main component: opening one (read and checked in full
// before the document is replaced), the open panel, and what a save writes.
#include "app/GenericAppComponent.h"

#include "app/AppSettingsKeys.h"
#include "app/GenericAppDocument.h"
#include "app/PhotoInput.h"
#include "app/ProjectSaveFlow.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "presets/ProjectFile.h"
#include "ui/SxAlertComponent.h"

namespace keys = quillet::app::settingsKeys;

namespace
{
/** A buffer reference that goes back however the work ends. */
std::shared_ptr<SxImageRgbaBytes> retained (SxImageRgbaBytes* image)
{
    if (image == nullptr)
        return {};
    image->retain();
    return std::shared_ptr<SxImageRgbaBytes> (image, [] (SxImageRgbaBytes* held) { held->release(); });
}
} // namespace

bool GenericAppComponent::openProject (const juce::File& file)
{
    if (isHostSession() || projectSaveFlow == nullptr || ! projectSaveFlow->settleUnsavedChanges (file))
        return false;
    return openProjectFile (file);
}

bool GenericAppComponent::openProjectFile (const juce::File& file)
{
    // Everything is read and checked before anything of the document goes:
    // a damaged project leaves the document, "ImagePath" and undo as they were.
    auto project = ProjectFile::read (file);
    if (! project.isValid())
    {
        auto* alert = new SxAlertComponent ("openProjectAlert", "Cannot Open Project",
                                            "\"" + file.getFileName() + "\" could not be opened. " + project.error, nullptr);
        if (! alert->show())
            delete alert;
        return false;
    }

    if (auto* userSettings = getSettings())
    {
        userSettings->setValue (keys::imagePath, file.getFullPathName());
        userSettings->saveIfNeeded();
    }
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (file.getFileName());
    currentImageFile = file;
    currentProjectFile = file;

    uneditedCopy = quillet::app::photoInput::writeUneditedCopy (*project.photo);
    cropFlow->forgetCrop();
    if (workingImage != nullptr)
        workingImage->release();
    workingImage = std::exchange (project.photo, nullptr);
    photoProperties = {};
    photoProperties.dpiX = quillet::platform::ImageProperties::usableDpi (project.dpiX);
    photoProperties.dpiY = quillet::platform::ImageProperties::usableDpi (project.dpiY);

    if (! installWorkingImage (false))
        return false;
    if (project.set.size() > 0)
    {
        layerManager->restoreStack (project.set, this, false, false);
        adoptRestoredEffect();
        readColorHistory (project.set);
    }
    renderNow();
    undoStore.resetUndo();
    pushUndo();
    return true;
}

void GenericAppComponent::adoptRestoredEffect()
{
    if (currentEffect == nullptr)
        return;
    // A project whose layers this program does not know keeps the current
    // effect above its photo, so the controls always act on the stack.
    if (layerManager->find (currentEffect) < 0)
    {
        currentEffect->callback = this;
        layerManager->appendLayer (currentEffect);
        layerManager->selectLayer (currentEffect, true);
    }
    layerManager->markDirtyFrom (currentEffect, false);
    currentEffect->updateControls();
}

void GenericAppComponent::saveProject (bool continueAfterSave)
{
    if (projectSaveFlow != nullptr && ! isHostSession())
        projectSaveFlow->saveProject (continueAfterSave);
}

std::function<juce::Result()> GenericAppComponent::prepareProjectWrite (const juce::File& target)
{
    if (workingImage == nullptr || renderScheduler == nullptr)
        return {};
    // The stack is read here, on the message thread; the thread only encodes
    // and writes. A running preview ends first: the thumbnail is its result.
    renderScheduler->waitForPreview();

    SxPropertySet documentSet;
    const bool stackWritten = layerManager->saveStack (documentSet, false);
    writeColorHistory (documentSet);
    auto photo = retained (workingImage);
    auto thumbnail = retained (renderScheduler->getPreviewResult());
    const auto dpiX = photoProperties.dpiX;
    const auto dpiY = photoProperties.dpiY;
    return [=] {
        if (! stackWritten)
            return juce::Result::fail ("The effect settings could not be stored.");
        return ProjectFile::write (target, documentSet, *photo, dpiX, dpiY, thumbnail.get());
    };
}

void GenericAppComponent::showOpenProjectPanel()
{
    if (projectChooser != nullptr || isBusyForOpening() || isHostSession())
        return;
    projectChooser = std::make_unique<juce::FileChooser> ("Open Project", projectSaveFlow->startFolder(),
                                                          "*.nvp;*.nvr;*." + getProjectExtension(), false);
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    projectChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser) {
        const auto chosen = chooser.getResult();
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<GenericAppComponent> (this)] {
            if (safe != nullptr)
                safe->projectChooser.reset();
        });
        if (chosen.existsAsFile())
            openProject (chosen);
    });
}
