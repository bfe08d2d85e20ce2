#pragma once

#include "app/PhotoInput.h"
#include "platform/ImageProperties.h"
#include "presets/ProjectFile.h"

#include <juce_data_structures/juce_data_structures.h>

class RenderScheduler;
class SxImageRgbaBytes;

namespace quillet::app
{
/** The document the window edits: the working image and where it came from,
    the unedited copy crops start from, the preview source and results the
    scheduler keeps for it, and the fresh-project bookkeeping in the settings
    (a document is fresh until an edit after its base undo record). */
class DocumentState
{
public:
    DocumentState() = default;
    ~DocumentState();

    /** Where the bookkeeping is written; null writes nothing. */
    void setSettings (juce::PropertiesFile* settingsToUse) noexcept { settings = settingsToUse; }
    /** The scheduler that makes the preview source and the results. */
    void setRenderScheduler (RenderScheduler* scheduler) noexcept { renderScheduler = scheduler; }

    /** Owned (one reference); the photo at working size. */
    SxImageRgbaBytes* getWorkingImage() const noexcept { return workingImage; }
    /** Takes the image's reference and gives back the previous one (the
        caller releases it). */
    SxImageRgbaBytes* exchangeWorkingImage (SxImageRgbaBytes* image) noexcept;
    /** Takes the image's reference and releases the previous one. */
    void replaceWorkingImage (SxImageRgbaBytes* image);
    SxImageRgbaBytes* getPreviewSource() const noexcept;
    SxImageRgbaBytes* getPreviewResult() const noexcept;
    SxImageRgbaBytes* getFullResult() const noexcept;

    /** A photo that was read becomes the document: its image, properties,
        file, unedited copy and a fresh project. */
    void adoptPhoto (const juce::File& file, const photoInput::Photo& photo);
    /** A project that was read becomes the document (its photo handed over). */
    void adoptProject (const juce::File& file, ProjectFile::Content& project);
    /** A host picture: no file, no properties. */
    void adoptHostPicture (SxImageRgbaBytes* picture);

    /** freshProject on, its undo count gone. */
    void markFresh();
    /** Every undo record counts; any record after the base one marks the
        document changed. */
    void undoRecorded();
    bool isFresh() const;
    /** The window's content was just made: a fresh start. */
    void contentCreated();

    /** Where the save panel opens: beside the photo when asked to and
        possible, else the last save folder, else Pictures or home. */
    juce::File getSaveFolder (bool useImageLocation) const;

    const juce::File& getImageFile() const noexcept { return imageFile; }
    const juce::File& getProjectFile() const noexcept { return projectFile; }
    const quillet::platform::ImageProperties& getPhotoProperties() const noexcept { return photoProperties; }
    const photoInput::UneditedCopy& getUneditedCopy() const noexcept { return uneditedCopy; }

    /** True the first time a document is prepared (the controls come on then). */
    bool firstPrepared() noexcept { return ! std::exchange (firstDocumentPrepared, true); }
    bool isImageLoaded() const noexcept { return imageLoaded; }
    void setImageLoaded() noexcept { imageLoaded = true; }
    bool isShowingOriginal() const noexcept { return showingOriginal; }
    void setShowingOriginal (bool on) noexcept { showingOriginal = on; }

private:
    void writeImagePath (const juce::File& file);

    juce::PropertiesFile* settings = nullptr;
    RenderScheduler* renderScheduler = nullptr;
    SxImageRgbaBytes* workingImage = nullptr;
    /** The photo's resolution and EXIF, written back into saved pictures. */
    quillet::platform::ImageProperties photoProperties;
    juce::File imageFile;
    juce::File projectFile;
    /** What the current document's unedited copy was written as. */
    photoInput::UneditedCopy uneditedCopy;
    bool firstDocumentPrepared = false;
    bool imageLoaded = false;
    bool showingOriginal = false;
};
} // namespace quillet::app
