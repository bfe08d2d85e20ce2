/*
 * Carries out the main window's document work: opening photos and projects, taking crops, saving,
 * printing and preparing project writes. Files arrive from choosers, drops or the command line and
 * are passed to window.openImage() or window.openProject(). Input is read and checked before the
 * document state adopts it, and installWorkingImage() then brings render scheduler, layers and
 * view into line with the new picture. Full-size results are made on demand and given back to the
 * scheduler after use, while the actual photo writing is left to a queue that
 * finishPendingWrites() can wait for.
 */
#include "app/DocumentFlow.h"

#include "app/AppSettingsKeys.h"
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/ImageSavePanel.h"
#include "app/OpenCommandLine.h"
#include "app/OpenEventLog.h"
#include "app/PhotoInput.h"
#include "app/PrintFlow.h"
#include "platform/PhotoFormats.h"
#include "app/ProjectSaveFlow.h"
#include "app/ThreadedActivityWindow.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "platform/AppFolders.h"
#include "presets/ProjectFile.h"
#include "ui/SxAlertComponent.h"

namespace keys = quillet::app::settingsKeys;

namespace quillet::app
{
namespace
{
void showAlert (const char* name, const juce::String& title, const juce::String& message)
{
    // When show() returns false the alert is still ours to delete.
    auto* alert = new SxAlertComponent (name, title, message, nullptr);
    if (! alert->show())
        delete alert;
}

/** A buffer reference that goes back however the work ends. */
std::shared_ptr<SxImageRgbaBytes> retained (SxImageRgbaBytes* image)
{
    if (image == nullptr)
        return {};
    // The extra reference is paired with the release in the deleter, so the buffer lives as long
    // as the last copy of the shared pointer, even if the document changes its picture meanwhile.
    image->retain();
    return std::shared_ptr<SxImageRgbaBytes> (image, [] (SxImageRgbaBytes* held) { held->release(); });
}
} // namespace

DocumentFlow::DocumentFlow (GenericAppComponent& windowToUse) : window (windowToUse) {}

DocumentFlow::~DocumentFlow() = default;

void DocumentFlow::showDocumentName (const juce::File& file)
{
    if (auto* documentWindow = window.findParentComponentOfClass<juce::DocumentWindow>())
        documentWindow->setName (file.getFileName());
}

bool DocumentFlow::openImage (const juce::File& file, bool userAction)
{
    if (window.isRendering())
        return false;
    // Read first: a file that cannot be read leaves the document, the
    // settings and the title as they were.
    auto photo = photoInput::read (file);
    if (photo.image == nullptr)
    {
        showCannotOpen (file, photo.error);
        return false;
    }
    window.getDocumentState().adoptPhoto (file, photo);
    showDocumentName (file);
    // The remembered rectangle is in fractions of the previous photo and means nothing for this
    // one.
    window.getCropFlow().forgetCrop();
    window.prepareDocument (false);
    if (userAction)
        window.startTimer (GenericAppComponent::fitAfterOpenTimerId, GenericAppComponent::fitAfterOpenMs);
    return true;
}

void DocumentFlow::showCannotOpen (const juce::File& file, const juce::String& reason)
{
    showAlert ("openImageAlert", "Cannot Open Photo", "\"" + file.getFileName() + "\" could not be opened. " + reason);
}

void DocumentFlow::openFiles (const juce::StringArray& paths)
{
    // The busy test comes first, so the host session is not offered files while something holds
    // the document. A true from openPhotosFiles() means the session has dealt with them.
    if (paths.isEmpty() || window.isBusyForOpening() || window.getHostSession().openPhotosFiles (paths))
        return;
    const auto photo = photoInput::firstOpenablePhoto (paths);
    // Only the first photo that can be opened is used. If there is none, the alert names the first
    // path; a relative one is resolved against the working directory, because juce::File expects
    // absolute paths.
    if (photo != juce::File())
        window.openImage (photo, false);
    else
        showCannotOpen (juce::File::isAbsolutePath (paths[0]) ? juce::File (paths[0]) : juce::File::getCurrentWorkingDirectory().getChildFile (paths[0]),
                        "It is not a photo Quillet Art can open (JPEG, PNG, TIFF, PSD, BMP, NEF or CR2).");
}

bool DocumentFlow::isInterestedInFileDrag (const juce::StringArray& files) const
{
    // Uses the same lookup as filesDropped(), so a drag is welcomed only when its drop would find
    // a project or photo. Being busy is tested at the drop alone.
    return ! window.isHostSession()
           && firstDroppedFile (files, window.getProjectExtension(), juce::File::getCurrentWorkingDirectory()).kind
                  != OpenRequest::Kind::nothing;
}

void DocumentFlow::filesDropped (const juce::StringArray& files)
{
    // Nothing replaces the document while a render, a tool mode or a dialog holds it.
    if (window.isHostSession() || window.isBusyForOpening())
        return;
    const auto dropped = firstDroppedFile (files, window.getProjectExtension(), juce::File::getCurrentWorkingDirectory());
    if (dropped.kind == OpenRequest::Kind::project)
        window.openProject (dropped.file);
    else if (dropped.kind == OpenRequest::Kind::image)
        window.openImage (dropped.file, false);
}

void DocumentFlow::openCommandLine (const juce::String& commandLine)
{
    const auto request = interpretOpenCommandLine (commandLine, window.getProjectExtension(),
                                                   juce::File::getCurrentWorkingDirectory());
    switch (request.kind)
    {
        case OpenRequest::Kind::project:
            logOpenEvent ("project", request.file.getFullPathName());
            window.openProject (request.file);
            break;
        case OpenRequest::Kind::image:
            logOpenEvent ("image", request.file.getFullPathName());
            window.openImage (request.file, true);
            break;
        case OpenRequest::Kind::nothing:
            // Nothing to open is not an error for the user: the command line is logged and the
            // document stays.
            logOpenEvent ("nothing", commandLine);
            break;
    }
}

bool DocumentFlow::openProjectFile (const juce::File& file)
{
    // Everything is read and checked before anything of the document goes:
    // a damaged project leaves the document, "ImagePath" and undo as they were.
    auto project = ProjectFile::read (file);
    if (! project.isValid())
    {
        showAlert ("openProjectAlert", "Cannot Open Project", "\"" + file.getFileName() + "\" could not be opened. " + project.error);
        return false;
    }
    window.getDocumentState().adoptProject (file, project);
    showDocumentName (file);
    window.getCropFlow().forgetCrop();
    // Comes before the stack is restored, because it resets the layers and the effect's images for
    // the new picture. If it fails, the stack, the render and the undo history are not touched.
    if (! installWorkingImage (false))
        return false;
    // An empty set means the project holds no stack; the photo is then shown with the effect
    // installWorkingImage() left in place.
    if (project.set.size() > 0)
    {
        window.getLayerManager().restoreStack (project.set, &window, false, false);
        adoptRestoredEffect();
        window.readColorHistory (project.set);
    }
    window.renderNow();
    // The undo history starts last, after the restored stack has been rendered, so that restoring
    // comes before its beginning.
    window.startUndoHistory();
    return true;
}

void DocumentFlow::adoptRestoredEffect()
{
    auto* effect = window.getCurrentEffect();
    if (effect == nullptr)
        return;
    // A project whose layers this program does not know keeps the current
    // effect above its photo, so the controls always act on the stack.
    auto& layers = window.getLayerManager();
    // A negative index means the restored stack does not contain the current effect, so it is
    // hooked up to the window, appended and selected.
    if (layers.find (effect) < 0)
    {
        effect->callback = &window;
        layers.appendLayer (effect);
        layers.selectLayer (effect, true);
    }
    // Needed in both cases: the layers from this effect upwards are marked for rendering again,
    // and the controls take on the effect's present values.
    layers.markDirtyFrom (effect, false);
    effect->updateControls();
}

void DocumentFlow::showOpenProjectPanel()
{
    // A chooser that still exists means its panel is open, so a second one is not started.
    if (projectChooser != nullptr || window.isBusyForOpening() || window.isHostSession())
        return;
    // Kept in a member because launchAsync() returns at once and the chooser must live until its
    // callback has run.
    projectChooser = std::make_unique<juce::FileChooser> ("Open Project", window.getProjectSaveFlow().startFolder(),
                                                          "*.nvp;*.nvr;*." + window.getProjectExtension(), false);
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    projectChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser) {
        const auto chosen = chooser.getResult();
        forgetLater (projectChooser);
        // A cancelled chooser gives an empty File, which fails this test too.
        if (chosen.existsAsFile())
            window.openProject (chosen);
    });
}

// Returns an empty function when there is no picture, so callers must test it before calling.
std::function<juce::Result()> DocumentFlow::prepareProjectWrite (const juce::File& target)
{
    const auto& document = window.getDocumentState();
    if (document.getWorkingImage() == nullptr)
        return {};
    // The stack is read here, on the message thread; the thread only encodes
    // and writes. A running preview ends first: the thumbnail is its result.
    window.getRenderScheduler().waitForPreview();

    SxPropertySet documentSet;
    // The outcome is carried into the returned function, so that a stack failure is reported the
    // same way as a write failure and no file is written for it.
    const bool stackWritten = window.getLayerManager().saveStack (documentSet, false);
    window.writeColorHistory (documentSet);
    // Both buffers are held by reference count, since the document may drop or replace them before
    // the write runs.
    auto photo = retained (document.getWorkingImage());
    auto thumbnail = retained (document.getPreviewResult());
    const auto dpiX = document.getPhotoProperties().dpiX;
    const auto dpiY = document.getPhotoProperties().dpiY;
    // Captures by value: the work uses its own property set, resolutions and buffer references,
    // and does not reach back into the window or document.
    return [=] {
        if (! stackWritten)
            return juce::Result::fail ("The effect settings could not be stored.");
        return ProjectFile::write (target, documentSet, *photo, dpiX, dpiY, thumbnail.get());
    };
}

void DocumentFlow::forgetLater (std::unique_ptr<juce::FileChooser>& chooser)
{
    // The chooser is still reporting: it goes once its call has returned.
    juce::MessageManager::callAsync ([&chooser, safe = juce::Component::SafePointer<GenericAppComponent> (&window)] {
        // The window may be deleted before this call arrives; the reference to the chooser is then
        // left alone.
        if (safe != nullptr)
            chooser.reset();
    });
}

juce::File DocumentFlow::getDefaultsFile() const
{
    return quillet::platform::applicationConfigFolder (window.getProductName()).getChildFile ("Defaults.plist");
}

void DocumentFlow::getPhoto()
{
    if (photoChooser != nullptr || window.isBusyForOpening())
        return;
    // JUCE's own chooser: the same on every desktop, and testable.
    photoChooser = std::make_unique<juce::FileChooser> ("Get Photo", photoInput::lastChooserFolder (getDefaultsFile()),
                                                        platform::photoFormats::chooserPatterns(), false);
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    photoChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser) {
        const auto chosen = chooser.getResult();
        forgetLater (photoChooser);
        // Cancelled: the remembered folder stays as it was.
        if (chosen == juce::File())
            return;
        photoInput::rememberChooserFolder (getDefaultsFile(), chosen.getParentDirectory());
        if (chosen.existsAsFile())
            window.openImage (chosen, false);
    });
}

bool DocumentFlow::installWorkingImage (bool markFresh)
{
    auto& document = window.getDocumentState();
    // Failing here leaves layers and view untouched, which is what allows startCroppedDocument()
    // to put the previous picture back.
    if (document.getWorkingImage() == nullptr || ! window.getRenderScheduler().setWorkingImage (document.getWorkingImage()))
        return false;
    if (markFresh)
        document.markFresh();

    // The layers learn of the new source before an effect is chosen. With no effect yet, the first
    // one is selected, and only then can its images be released below.
    window.getLayerManager().sourceReplaced();
    if (window.getCurrentEffect() == nullptr)
        window.selectEffect (0, false);
    // A new photo: the effect starts over with a cleared mask of its size
    // (the first effect is only now in the stack, so it needs telling too).
    if (auto* effect = window.getCurrentEffect())
        effect->releaseImages();
    document.setShowingOriginal (false);
    window.getDocument()->setImage (document.getPreviewSource());
    window.getDocument()->fit (false);
    // Runs for the first picture only; the controls are enabled once the view has something to
    // show.
    if (document.firstPrepared())
    {
        document.setImageLoaded();
        window.enableControls();
        window.resized();
    }
    return true;
}

// Takes over the caller's reference to cropped: on success the document keeps it, on failure it is
// released here.
bool DocumentFlow::startCroppedDocument (SxImageRgbaBytes* cropped)
{
    // The preview being made uses the buffers about to be replaced.
    window.getRenderScheduler().waitForPreview();
    // The exchange hands back the old picture with its reference, kept until the new one is in
    // place so that a failure can be undone.
    auto* previous = window.getDocumentState().exchangeWorkingImage (cropped);
    if (! window.prepareDocument (true))
    {
        window.getDocumentState().exchangeWorkingImage (previous);
        cropped->release();
        showAlert ("cropAlert", "Crop", "There is not enough memory for the cropped photo.");
        return false;
    }
    // There may have been no picture before, and only now is the old one no longer needed for
    // going back.
    if (previous != nullptr)
        previous->release();
    return true;
}

void DocumentFlow::savePhoto()
{
    const auto& document = window.getDocumentState();
    // renderFullSize() stands last because it does the costly work; the cheap reasons to stop are
    // tested first.
    if (document.getWorkingImage() == nullptr || window.isRendering() || ! window.renderFullSize())
        return;
    auto* full = document.getFullResult();
    if (full == nullptr)
        return;

    window.hideToolTips();
    // Holds no value when the user cancels. The full result is released and the tooltips are
    // restored either way.
    const auto choice = ImageSavePanel::runModal (&window, window.getSaveFolder(), document.getImageFile().getFileName());
    if (choice.has_value())
    {
        if (auto* settings = window.getSettings())
            settings->setValue (keys::lastDirectoryForSave, choice->target.getParentDirectory().getFullPathName());
        // JPEG has no transparency: whatever the extension, it goes on white.
        if (choice->format == quillet::platform::ImageFileFormat::jpeg)
            flattenOntoColour (full, 0xFFFFFFFFu);
        ImageWriteQueue::Job job;
        // Converted after any flattening, which changes the buffer itself, and before
        // releaseFullResult() gives that buffer back.
        job.image = full->toDecodedImage();
        job.image.properties = document.getPhotoProperties();
        job.image.properties.iccProfile.clear(); // the pixels are sRGB now
        job.format = choice->format;
        job.quality = choice->quality;
        job.target = choice->target;
        // The queue now has the job; finishPendingWrites() is what waits for it.
        window.getWriteQueue().add (std::move (job));
    }
    window.getRenderScheduler().releaseFullResult();
    window.applyToolTipSetting();
}

void DocumentFlow::print()
{
    const auto& document = window.getDocumentState();
    if (document.getWorkingImage() == nullptr || window.getDocument() == nullptr || window.isRendering() || ! window.renderFullSize())
        return;
    auto* full = document.getFullResult();
    auto picture = full != nullptr ? full->toDecodedImage() : quillet::platform::DecodedImage();
    // The picture has been taken out by now, so the full-size buffer need not stay occupied while
    // the print dialog is open.
    window.getRenderScheduler().releaseFullResult();
    PrintFlow (*window.getDocument(), window).run (picture, document.getImageFile().getFileNameWithoutExtension());
}

void DocumentFlow::finishPendingWrites()
{
    auto* view = window.getDocument();
    // Without a view there is nothing to cover, and with no pending job nothing to wait for, so no
    // window appears.
    if (view == nullptr || window.getWriteQueue().getPendingCount() == 0)
        return;
    struct SaveFileActivityWindow : public ThreadedActivityWindow
    {
        SaveFileActivityWindow (juce::Component& viewToCover, SxModalHost& host, ImageWriteQueue& queueToWaitFor)
            : ThreadedActivityWindow ("Saving...", 10000, viewToCover, host), queue (queueToWaitFor)
        {
        }
        void run() override { queue.waitUntilIdle(); }
        ImageWriteQueue& queue;
    } activity (*view, window, window.getWriteQueue());
    // The activity refers to the view and the queue without owning them, which holds because it
    // lives only for this call.
    activity.runWindow();
}
} // namespace quillet::app
