/*
 * Holds one reference to the working image and writes the document's bookkeeping into the
 * settings. Adopting a photo, project or host picture goes through replaceWorkingImage, which
 * releases the old image. Freshness lives in two settings values, not in members: markFresh resets
 * them and undoRecorded counts from there. Without settings isFresh answers false.
 */
#include "app/DocumentState.h"

#include "app/AppSettingsKeys.h"
#include "app/RenderScheduler.h"
#include "imaging/SxImageRgbaBytes.h"

namespace keys = quillet::app::settingsKeys;

namespace quillet::app
{
DocumentState::~DocumentState()
{
    replaceWorkingImage (nullptr);
}

SxImageRgbaBytes* DocumentState::exchangeWorkingImage (SxImageRgbaBytes* image) noexcept
{
    return std::exchange (workingImage, image);
}

void DocumentState::replaceWorkingImage (SxImageRgbaBytes* image)
{
    // The new image is in place before the old one is released. Handing in the image already held
    // takes a reference of its own, because one is given up here.
    if (auto* previous = exchangeWorkingImage (image))
        previous->release();
}

SxImageRgbaBytes* DocumentState::getPreviewSource() const noexcept
{
    // Null until a scheduler is set and again once it is taken away; the two result getters follow
    // the same rule.
    return renderScheduler != nullptr ? renderScheduler->getPreviewSource() : nullptr;
}

SxImageRgbaBytes* DocumentState::getPreviewResult() const noexcept
{
    return renderScheduler != nullptr ? renderScheduler->getPreviewResult() : nullptr;
}

SxImageRgbaBytes* DocumentState::getFullResult() const noexcept
{
    return renderScheduler != nullptr ? renderScheduler->getFullResult() : nullptr;
}

void DocumentState::writeImagePath (const juce::File& file)
{
    if (settings != nullptr)
        settings->setValue (keys::imagePath, file.getFullPathName());
}

void DocumentState::adoptPhoto (const juce::File& file, const photoInput::Photo& photo)
{
    replaceWorkingImage (photo.image);
    photoProperties = photo.properties;
    imageFile = file;
    if (settings != nullptr)
    {
        writeImagePath (file);
        markFresh();
        settings->setValue (keys::needsToLoadImagePath, juce::String());
        settings->saveIfNeeded();
    }
    uneditedCopy = photoInput::writeUneditedCopy (*workingImage);
}

void DocumentState::adoptProject (const juce::File& file, ProjectFile::Content& project)
{
    if (settings != nullptr)
    {
        writeImagePath (file);
        settings->saveIfNeeded();
    }
    imageFile = file;
    projectFile = file;
    // The copy is written while the project still holds its photo: the next line empties
    // project.photo, so that its one reference has a single owner.
    uneditedCopy = photoInput::writeUneditedCopy (*project.photo);
    replaceWorkingImage (std::exchange (project.photo, nullptr));
    // Cleared first so that nothing of the previous photo, EXIF included, stays; only the
    // project's two resolutions are filled in.
    photoProperties = {};
    photoProperties.dpiX = quillet::platform::ImageProperties::usableDpi (project.dpiX);
    photoProperties.dpiY = quillet::platform::ImageProperties::usableDpi (project.dpiY);
}

void DocumentState::adoptHostPicture (SxImageRgbaBytes* picture)
{
    replaceWorkingImage (picture);
    photoProperties = {};
}

void DocumentState::markFresh()
{
    if (settings == nullptr)
        return;
    settings->setValue (keys::freshProject, true);
    settings->removeValue (keys::freshProjectUndoCount);
}

void DocumentState::undoRecorded()
{
    // The base record after a load finds the count removed and leaves the
    // document fresh; every later one marks it changed.
    if (settings == nullptr)
        return;
    // After markFresh the first call reads 0 and stores 1, and the flag stays on; the second reads
    // 1, stores 2 and turns it off.
    const int recorded = settings->getIntValue (keys::freshProjectUndoCount, 0);
    settings->setValue (keys::freshProjectUndoCount, recorded + 1);
    if (recorded > 0)
        settings->setValue (keys::freshProject, false);
}

bool DocumentState::isFresh() const
{
    return settings != nullptr && settings->getBoolValue (keys::freshProject, false);
}

void DocumentState::contentCreated()
{
    if (settings == nullptr)
        return;
    settings->setValue (keys::freshProject, true);
    settings->saveIfNeeded();
}

juce::File DocumentState::getSaveFolder (bool useImageLocation) const
{
    // With no image file, or when its folder is gone, the parent is not a directory and the last
    // save folder is tried next.
    if (useImageLocation && imageFile.getParentDirectory().isDirectory())
        return imageFile.getParentDirectory();
    const juce::File last (settings != nullptr ? settings->getValue (keys::lastDirectoryForSave) : juce::String());
    if (juce::File::isAbsolutePath (last.getFullPathName()) && last.isDirectory())
        return last;
    const auto pictures = juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
    return pictures.isDirectory() ? pictures : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
} // namespace quillet::app
