// Opening photos in the real window: a file that cannot be read changes
// nothing and says why; a good one becomes the document with its title,
// settings and unedited copy; the Get Photo chooser starts where it left off.
#include "app/PhotoInput.h"
#include "imaging/SxImageRgbaBytes.h"
#include "tests/app/MainWindowTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using PhotoOpening = quillet::test::MainWindowTest;
namespace input = quillet::app::photoInput;

// Names a file without creating it, so a test can also use it for one that is missing.
juce::File scratch (const juce::String& name)
{
    return juce::File (quillet::test::testRootFolder()).getChildFile (name);
}

// Looks only at direct children and returns the first with that name, or null. The parent keeps
// the component.
juce::Component* findAlert (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}
} // namespace

TEST_F (PhotoOpening, AFileThatCannotBeReadChangesNothingAndSaysWhy)
{
    // A good photo comes first, so that there is a document, a path and a setting for the failures
    // to leave alone.
    openPhoto();
    const auto openedFile = component().getImageFile();
    const auto imagePath = component().getSettings()->getValue ("ImagePath");
    auto* document = component().getRenderScheduler().getWorkingImage();
    ASSERT_NE (document, nullptr);

    auto corrupt = scratch ("corrupt.jpg");
    // Twelve bytes: four lead bytes, the seven letters and the literal's closing zero.
    corrupt.replaceWithData ("\xFF\xD8\xFF\xE0garbage", 12);
    auto empty = scratch ("empty.jpg");
    empty.replaceWithData ("", 0);
    // The ending says photo but the content doesn't, so the failure has to come from reading the
    // file.
    auto text = scratch ("notes.jpg");
    text.replaceWithText ("these are notes, not a photo");

    // The last of the four is never created.
    for (const auto& bad : { corrupt, empty, text, scratch ("missing.jpg") })
    {
        SCOPED_TRACE (bad.getFileName());
        EXPECT_FALSE (component().openImage (bad, true));
        EXPECT_EQ (component().getImageFile(), openedFile);
        // The same pointer as before: the working image was not even replaced by an equal one.
        EXPECT_EQ (component().getRenderScheduler().getWorkingImage(), document);
        EXPECT_EQ (component().getSettings()->getValue ("ImagePath"), imagePath);
        auto* alert = findAlert (component(), "openImageAlert");
        ASSERT_NE (alert, nullptr);
        // Removing a child doesn't delete it, so the test does both. A leftover alert would be
        // found again in the next round and hide a missing one.
        component().removeChildComponent (alert);
        delete alert;
        // Ends the modal states one by one until none is left, so the next file is opened with
        // nothing waiting for an answer.
        for (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr;
             modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
    }
}

TEST_F (PhotoOpening, AGoodPhotoBecomesTheDocumentWithItsTitleSettingsAndUneditedCopy)
{
    openPhoto();
    const auto file = component().getImageFile();
    EXPECT_EQ (component().getSettings()->getValue ("ImagePath"), file.getFullPathName());
    EXPECT_TRUE (component().getSettings()->getBoolValue ("freshProject", false));
    auto* window = component().findParentComponentOfClass<juce::DocumentWindow>();
    ASSERT_NE (window, nullptr);
    // The title is the bare file name, while the setting above holds the full path.
    EXPECT_EQ (window->getName(), file.getFileName());

    // Starts at 1 x 1, so the 32 x 24 checked below can only come from the loaded file.
    SxImageRgbaBytes copy (1, 1);
    ASSERT_TRUE (copy.loadRawFile (input::uneditedCopyName, false));
    EXPECT_EQ (copy.width, 32);
    EXPECT_EQ (copy.height, 24);
    EXPECT_FLOAT_EQ (component().getPhotoProperties().dpiX, 72.0f);
}

TEST_F (PhotoOpening, OnePixelPhotosOpen)
{
    for (auto size : { juce::Point<int> (1, 1), juce::Point<int> (1, 7) })
    {
        // The height tells the two files apart: tiny-1.png and tiny-7.png.
        const auto file = scratch ("tiny-" + juce::String (size.y) + ".png");
        juce::Image pixels (juce::Image::RGB, size.x, size.y, true);
        {
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, out));
        }
        EXPECT_TRUE (component().openImage (file, false)) << size.toString();
        // Lets this preview finish before the next photo opens or the window closes.
        waitForPreview();
    }
}

TEST_F (PhotoOpening, TheChooserStartsInTheLastFolderOrAtHome)
{
    const auto defaults = component().getDefaultsFile();
    // Nothing has been remembered yet, so the home folder is the fallback.
    EXPECT_EQ (input::lastChooserFolder (defaults), juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    const auto folder = scratch ("photos");
    folder.createDirectory();
    // The folder has to exist when it is read back; the check after its deletion shows that a
    // remembered path alone isn't enough.
    input::rememberChooserFolder (defaults, folder);
    EXPECT_EQ (input::lastChooserFolder (defaults), folder);

    folder.deleteRecursively(); // vanished: home again
    EXPECT_EQ (input::lastChooserFolder (defaults), juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    component().getPhoto();
    ASSERT_NE (component().getPhotoChooser(), nullptr);
    // getPhoto returns while the chooser is still open, so no file has been chosen yet.
    EXPECT_EQ (component().getPhotoChooser()->getResult(), juce::File());
}

TEST_F (PhotoOpening, DroppedAndHandedOverFilesOpenTheFirstPhoto)
{
    EXPECT_FALSE (input::isOpenablePhotoName ("notesJPG")) << "the ending counts after a dot";
    // The dot belongs to the folder's name; only the last part of the path counts.
    EXPECT_FALSE (input::isOpenablePhotoName ("photos.jpg/notes"));
    EXPECT_TRUE (input::isOpenablePhotoName ("scan.BMP"));

    // Writes a 20 x 10 PNG and returns its file; the stream closes as the lambda returns, so the
    // file is complete for the caller. A failed write uses EXPECT, because ASSERT can't leave a
    // function that returns a value.
    auto photo = [] (const juce::String& name) {
        const auto file = scratch (name);
        juce::Image pixels (juce::Image::RGB, 20, 10, true);
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, out));
        return file;
    };
    const auto first = photo ("dropped.PNG");
    const auto second = photo ("handed.png");
    const auto notes = scratch ("notes.txt");
    notes.replaceWithText ("not a photo");
    const auto folderLikeAPhoto = scratch ("album.jpg");
    folderLikeAPhoto.createDirectory();

    EXPECT_FALSE (component().isInterestedInFileDrag ({ notes.getFullPathName() }));
    EXPECT_FALSE (component().isInterestedInFileDrag ({ folderLikeAPhoto.getFullPathName() }));
    // One openable file among the dragged ones is enough.
    EXPECT_TRUE (component().isInterestedInFileDrag ({ notes.getFullPathName(), first.getFullPathName() }));

    auto* window = component().findParentComponentOfClass<juce::DocumentWindow>();
    ASSERT_NE (window, nullptr);
    struct Case
    {
        juce::StringArray paths;
        juce::File opens;
    };
    // In the first case the text file and the folder are skipped, dropped.PNG opens and handed.png
    // is left alone. In the second, gone.jpg doesn't exist, so the next path is taken.
    const Case cases[] = {
        { { notes.getFullPathName(), folderLikeAPhoto.getFullPathName(), first.getFullPathName(), second.getFullPathName() }, first },
        { { scratch ("gone.jpg").getFullPathName(), second.getFullPathName() }, second },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.opens.getFileName());
        component().filesDropped (c.paths, 10, 10);
        // The document and title have changed when filesDropped returns, before the preview is
        // ready.
        EXPECT_EQ (component().getImageFile(), c.opens);
        EXPECT_EQ (window->getName(), c.opens.getFileName());
        waitForPreview();
    }

    // Nothing openable handed over: the alert a bad photo gets, the document stays.
    component().openFiles ({ notes.getFullPathName() });
    // Still the photo from the last case above.
    EXPECT_EQ (component().getImageFile(), second);
    auto* alert = findAlert (component(), "openImageAlert");
    ASSERT_NE (alert, nullptr);
}
