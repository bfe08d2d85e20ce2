// Projects in the real window: a saved project opens as the user left it, and
// a damaged one changes nothing and says why.
#include "tests/app/ProjectTestSupport.h"

using namespace quillet::test;

// Saves a project from a known picture, opens it over another document and compares the two, then
// offers the window files it must refuse. The tests record the state first, do the opening, and
// check the same values afterwards: document file, settings, pixels, undo position and stroke
// length. A good project must bring all of its recorded state back, by command line or by drop,
// while a refused one must leave the current document as it was and show an alert.
TEST_F (Projects, ASavedProjectOpensAsItWasLeft)
{
    // A photo of 300 x 200 dpi, a look and two colours.
    const auto photoFile = projectScratch ("dpi.png");
    quillet::platform::DecodedImage picture;
    picture.width = 5;
    picture.height = 4;
    // The 80 bytes are RGBA: each fourth one is an opaque alpha, the others climb by 11 and wrap
    // at 256, so byte 4 is 44 and byte 24 is 264 - 256 = 8. Neighbouring pixels differ, so shifted
    // rows would show.
    for (int i = 0; i < 5 * 4 * 4; ++i)
        picture.rgba.push_back ((uint8_t) (i % 4 == 3 ? 255 : i * 11));
    picture.properties.dpiX = 300.0f;
    picture.properties.dpiY = 200.0f;
    ASSERT_TRUE (quillet::platform::ImageEncoder::encode (picture, quillet::platform::ImageFileFormat::png, 1.0f, photoFile).wasOk());
    ASSERT_TRUE (component().openImage (photoFile, false));
    waitForPreview();
    const SxImageRgbaBytes original (*component().getRenderScheduler().getWorkingImage());
    component().clearColorHistory();
    component().addColorToHistory (0x11223344u);
    component().addColorToHistory (0x55667788u);
    const auto colours = component().getHistoryColors();
    const auto project = saveAs ("look.nvp", 0.37f);

    // Something else, then the project.
    openPhoto();
    change (0.52f);
    component().clearColorHistory();
    // The change to 0.52 would bring up the question about saving, and nothing here answers it, so
    // the document is marked as having no changes.
    component().getSettings()->setValue (keys::freshProject, true);
    component().openCommandLine ("\"" + project.getFullPathName() + "\"");
    waitForPreview();

    EXPECT_EQ (component().getImageFile(), project);
    EXPECT_EQ (component().getSettings()->getValue (keys::imagePath), project.getFullPathName());
    EXPECT_EQ (component().findParentComponentOfClass<juce::DocumentWindow>()->getName(), "look.nvp");
    EXPECT_FLOAT_EQ (strokeLength(), 0.37f);
    const auto layers = component().getLayerManager().getLayers();
    ASSERT_EQ (layers.size(), 2);
    EXPECT_EQ (layers[1], &effect());
    EXPECT_EQ (component().getLayerManager().getSelectedLayer(), &effect());
    EXPECT_EQ (component().getHistoryColors(), colours);
    EXPECT_FLOAT_EQ (component().getPhotoProperties().dpiX, 300.0f);
    EXPECT_FLOAT_EQ (component().getPhotoProperties().dpiY, 200.0f);
    const auto* opened = component().getRenderScheduler().getWorkingImage();
    // An assertion, because memcmp below reads that many bytes from both images.
    ASSERT_EQ (opened->byteCount(), original.byteCount());
    EXPECT_EQ (std::memcmp (opened->data, original.data, original.byteCount()), 0);
    EXPECT_EQ (component().getUndoStore().index, 0) << "the base record only";
    // It starts as 1 x 1, so a width of 5 can only come from the raw file, and matches the
    // project's photo.
    SxImageRgbaBytes unedited (1, 1);
    ASSERT_TRUE (unedited.loadRawFile ("origBeforeEdit.tmp", false));
    EXPECT_EQ (unedited.width, 5);

    // Dropped on the window, the project opens as a project too.
    openPhoto();
    component().getSettings()->setValue (keys::freshProject, true);
    component().filesDropped ({ project.getFullPathName() }, 10, 10);
    EXPECT_TRUE (waitForDocument (project));
    EXPECT_FLOAT_EQ (strokeLength(), 0.37f);
}

TEST_F (Projects, ADamagedProjectChangesNothingAndSaysWhy)
{
    openPhoto();
    change (0.33f);
    const auto good = saveAs ("good.nvp", 0.34f);
    const auto documentFile = component().getImageFile();
    // The address is compared later, not the pixels: a refused project must not even swap the
    // working image for an equal one.
    const auto* document = component().getRenderScheduler().getWorkingImage();
    const auto imagePath = component().getSettings()->getValue (keys::imagePath);
    const auto undoIndex = component().getUndoStore().index;

    const auto empty = projectScratch ("empty.nvp");
    empty.replaceWithData ("", 0);
    const auto notXml = projectScratch ("not-xml.nvp");
    notXml.replaceWithText ("\x01\x00\x00\x00<plist><dict>");
    SxPropertySet noPhotoSet;
    noPhotoSet.setInt ("LayerCount", 1);
    const auto noPhoto = projectScratch ("no-photo.nvp");
    SxPropertySet badData;
    badData.setText ("ORIG_IMAGE_data", "@@@@");
    const auto badPhoto = projectScratch ("bad-photo.nvp");
    {
        juce::MemoryOutputStream a, b;
        // The magic number comes before the set, so these two files begin like real settings and
        // differ from them in their contents.
        a.writeInt (SxSettingsFile::magicVer2);
        noPhotoSet.writeBinary (a);
        noPhoto.replaceWithData (a.getData(), a.getDataSize());
        b.writeInt (SxSettingsFile::magicVer2);
        badData.writeBinary (b);
        badPhoto.replaceWithData (b.getData(), b.getDataSize());
    }
    struct Case
    {
        const char* name;
        juce::File file;
        int64_t pixelLimit;
    };
    // The last case is a valid project refused for its size: 16 bytes hold four RGBA pixels. A
    // limit of 0 is what the loop also puts back after each opening.
    const Case cases[] = {
        { "missing", projectScratch ("missing.nvp"), 0 },  { "empty", empty, 0 },       { "not XML", notXml, 0 },
        { "no photo", noPhoto, 0 },                { "bad photo", badPhoto, 0 }, { "beyond the limits", good, 16 },
    };
    component().getSettings()->setValue (keys::freshProject, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        quillet::readerlimits::setPixelByteLimitForTesting (c.pixelLimit);
        EXPECT_FALSE (component().openProject (c.file));
        quillet::readerlimits::setPixelByteLimitForTesting (0);
        // Taken away in each round, so that the next case has to bring an alert of its own.
        EXPECT_TRUE (dismissAlert ("openProjectAlert"));
        EXPECT_EQ (component().getImageFile(), documentFile);
        EXPECT_EQ (component().getRenderScheduler().getWorkingImage(), document);
        EXPECT_EQ (component().getSettings()->getValue (keys::imagePath), imagePath);
        EXPECT_EQ (component().getUndoStore().index, undoIndex);
        EXPECT_FLOAT_EQ (strokeLength(), 0.34f);
    }

    // Hostile counts open without costing what they claim.
    SxPropertySet hostile;
    hostile.setInt ("LayerCount", std::numeric_limits<int>::max());
    hostile.setInt ("totalColors", 1000000000);
    SxImageRgbaBytes small (3, 2);
    const auto hostileFile = projectScratch ("hostile.nvp");
    ASSERT_TRUE (ProjectFile::write (hostileFile, hostile, small, 72.0f, 72.0f, nullptr).wasOk());
    EXPECT_TRUE (component().openProject (hostileFile));
    waitForPreview();
    EXPECT_LE (component().getNumHistoryColors(), 16);
    EXPECT_EQ (component().getLayerManager().getLayers().size(), 2) << "the effect stays above the photo";
}
