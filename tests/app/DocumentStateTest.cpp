// The document's state without a window: the fresh-project bookkeeping
// across opens and undo records, the working image's reference, and where
// the save panel opens.
#include "app/AppSettingsKeys.h"
#include "app/DocumentState.h"
#include "imaging/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

namespace keys = quillet::app::settingsKeys;

namespace
{
// Runs DocumentState against real objects: a PropertiesFile on a temporary XML file and
// reference-counted SxImageRgbaBytes pictures. SetUp connects the document to the settings, so a
// test can seed a key, call the document and then read back its getters or the stored values.
// Declaration order matters, because members are destroyed in reverse: the document goes first,
// then the settings, whose destructor may still save, and then the temporary file they write to.
class DocumentStateTest : public ::testing::Test
{
protected:
    juce::TemporaryFile settingsFile { ".xml" };
    juce::TemporaryFile folderFile;
    std::unique_ptr<juce::PropertiesFile> settings;
    quillet::app::DocumentState document;

    void SetUp() override
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        settings = std::make_unique<juce::PropertiesFile> (settingsFile.getFile(), options);
        document.setSettings (settings.get());
    }

    /** A photo as the reader gives it: one reference for the receiver. */
    static quillet::app::photoInput::Photo photoOf (int width, int height)
    {
        // The new image starts with a count of one, and that reference travels with the Photo to
        // whoever adopts it, so callers here neither retain nor release.
        quillet::app::photoInput::Photo photo;
        photo.image = new SxImageRgbaBytes (width, height);
        photo.properties.dpiX = photo.properties.dpiY = 300.0f;
        return photo;
    }
};
} // namespace

TEST_F (DocumentStateTest, ADocumentIsFreshUntilAnEditAfterItsBaseRecord)
{
    enum Event { open, record, markFresh, created };
    struct Case
    {
        const char* name;
        std::vector<Event> events;
        bool fresh;
        int undoCount;
    };
    // A count of 0 or 1 is fresh, since the first record only stores the base state; the second is
    // a real edit. In the marked-fresh row the count goes 1, 2, back to 0, then 1. The last row
    // keeps its count of 2 and is fresh all the same, so freshness can't be worked out from the
    // stored count alone.
    const Case cases[] = {
        { "just opened", { open }, true, 0 },
        { "base record", { open, record }, true, 1 },
        { "one edit", { open, record, record }, false, 2 },
        { "edited, then another photo", { open, record, record, open }, true, 0 },
        { "edited, then marked fresh", { open, record, record, markFresh, record }, true, 1 },
        { "edited, window made again", { open, record, record, created }, true, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All cases share one document and one settings file, so the stored count is cleared here
        // and each case begins with an open.
        settings->clear();
        for (auto event : c.events)
        {
            if (event == open)
                document.adoptPhoto (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("a.png"), photoOf (4, 3));
            else if (event == record)
                document.undoRecorded();
            else if (event == markFresh)
                document.markFresh();
            else
                document.contentCreated();
        }
        EXPECT_EQ (document.isFresh(), c.fresh);
        EXPECT_EQ (settings->getIntValue (keys::freshProjectUndoCount, 0), c.undoCount);
    }
}

TEST_F (DocumentStateTest, AnOpenedPhotoBecomesTheDocumentAndWaitsForNoImagePath)
{
    // Seeds a path still waiting to be loaded, so that the empty value below proves the adoption
    // cleared it.
    settings->setValue (keys::needsToLoadImagePath, "/somewhere/else.png");
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("b.jpg");
    document.adoptPhoto (file, photoOf (6, 5));
    EXPECT_EQ (document.getImageFile(), file);
    EXPECT_EQ (settings->getValue (keys::imagePath), file.getFullPathName());
    EXPECT_EQ (settings->getValue (keys::needsToLoadImagePath), juce::String());
    EXPECT_EQ (document.getPhotoProperties().dpiX, 300.0f);
    ASSERT_NE (document.getWorkingImage(), nullptr);
    EXPECT_EQ (document.getWorkingImage()->width, 6);
    EXPECT_EQ (document.getProjectFile(), juce::File()) << "a photo is no project";
}

TEST_F (DocumentStateTest, TheWorkingImageHoldsExactlyOneReference)
{
    auto* first = new SxImageRgbaBytes (2, 2);
    // Count is now 2: the creator's reference, which the document takes over next, and this one,
    // which keeps the object readable after the document gives it up.
    first->retain(); // the test's own
    document.replaceWorkingImage (first);
    EXPECT_EQ (first->getReferenceCount(), 2);

    auto* second = new SxImageRgbaBytes (3, 3);
    // The exchange returns the old image together with the document's reference, so the caller
    // must release it; that brings the count from 2 to 1.
    auto* previous = document.exchangeWorkingImage (second);
    EXPECT_EQ (previous, first);
    EXPECT_EQ (first->getReferenceCount(), 2) << "handed back, not released";
    previous->release();

    // A null picture empties the document and puts the photo properties back to their defaults, so
    // the 300 dpi of an earlier photo could not linger.
    document.adoptHostPicture (nullptr);
    EXPECT_EQ (document.getWorkingImage(), nullptr);
    EXPECT_EQ (document.getPhotoProperties().dpiX, quillet::platform::ImageProperties().dpiX);
    EXPECT_EQ (first->getReferenceCount(), 1);
    first->release();
}

TEST_F (DocumentStateTest, TheSavePanelOpensBesideThePhotoOrInTheLastSaveFolder)
{
    const auto photoFolder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // The random suffix keeps parallel or repeated runs from sharing a folder that one of them
    // deletes.
    const auto lastFolder = folderFile.getFile().getSiblingFile ("last-save-" + juce::String (juce::Random().nextInt()));
    ASSERT_TRUE (lastFolder.createDirectory());
    settings->setValue (keys::lastDirectoryForSave, lastFolder.getFullPathName());
    const auto pictures = juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
    // Mirrors the expected last resort, as not every machine has a pictures folder.
    const auto fallback = pictures.isDirectory() ? pictures : juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    EXPECT_EQ (document.getSaveFolder (true), lastFolder) << "no photo yet";
    // The file c.png is never written; its parent folder is all that counts here. True asks for
    // the photo's folder first, false goes straight to the last save folder.
    document.adoptPhoto (photoFolder.getChildFile ("c.png"), photoOf (2, 2));
    EXPECT_EQ (document.getSaveFolder (true), photoFolder);
    EXPECT_EQ (document.getSaveFolder (false), lastFolder);
    // The setting still names the folder after this, so the next call has to notice that it no
    // longer exists.
    lastFolder.deleteRecursively();
    EXPECT_EQ (document.getSaveFolder (false), fallback) << "a folder that went is not offered";
}
