// Projects in the real window: a saved project opens as the user left it,
// a damaged one changes nothing and says why, and the question before a
// changed document is replaced, answered by clicking its real buttons.
#include "app/AppSettingsKeys.h"
#include "app/ImageSavePanel.h"
#include "app/ProjectSaveFlow.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerDictionary.h"
#include "layers/LayerManager.h"
#include "platform/ImageEncoder.h"
#include "presets/ProjectFile.h"
#include "presets/ReaderLimits.h"
#include "presets/SxSettingsFile.h"
#include "tests/app/MainWindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
using namespace quillet::test;
namespace keys = quillet::app::settingsKeys;

// Drives the real window through saving, reopening, refusing and replacing projects, with files in
// one scratch folder that is made on demand. The stroke length marks the state of a document: the
// fixture sets it, saves it, and reads it back from the window or from the file. AlertAnswer works
// from a timer because openProject() stays in a modal loop while it asks. The freshProject setting
// stands for a document without unsaved changes, so tests set it by hand where an earlier edit
// would otherwise bring the question.
juce::File scratch (const juce::String& name)
{
    auto folder = juce::File (testRootFolder()).getChildFile ("project-window");
    folder.createDirectory();
    return folder.getChildFile (name);
}

/** Clicks the button of that text in each "Save Image?" box that shows. */
struct AlertAnswer : public juce::Timer
{
    // The timer starts at once, so the object must be made before the call that asks. It ends with
    // its scope, since the timer stops on destruction, and later boxes then stay unanswered.
    explicit AlertAnswer (const juce::String& text) : buttonText (text) { startTimer (50); }
    // Looks through the top-level windows every 50 ms for a showing alert with a button of exactly
    // that text. The title is not compared but recorded, so a test can check how many boxes came
    // and which.
    void timerCallback() override
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                if (alert->isShowing() && alert != answered.getComponent())
                    for (auto* child : alert->getChildren())
                        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
                        {
                            titles.add (alert->getName());
                            // triggerClick() acts later through the message queue, so the box may
                            // still show at the next tick; remembering it prevents a second click
                            // and a second title.
                            answered = alert;
                            button->triggerClick();
                        }
    }
    juce::String buttonText;
    juce::StringArray titles;
    // Turns null when the box is deleted, so a new box at the same address still counts as
    // unanswered.
    juce::Component::SafePointer<juce::AlertWindow> answered;
};

class Projects : public MainWindowTest
{
protected:
    // Needs a current effect, so a document has to be open before this is called.
    Layer& effect() { return *component().getCurrentEffect(); }
    float strokeLength() { return effectSetting ("strokeLength").getFloatValue(); }

    // Edits through the effect setting and waits for the preview, so what follows does not meet a
    // render still under way.
    void change (float length)
    {
        changeEffectSetting ("strokeLength", juce::String (length));
        waitForPreview();
    }

    /** The stroke length a project file holds, or -1. */
    static float savedStrokeLength (const juce::File& file)
    {
        // Read from the disk and not from the window, so it shows what a save really wrote.
        const auto project = ProjectFile::read (file);
        SxPropertySet dictionary;
        // An unreadable project and an unreadable effect text both give -1, which no test uses as
        // a length (they lie between 0.21 and 0.52).
        if (! project.isValid() || ! LayerDictionary::fromEffectText (project.set.getValue ("EffectDictionary1"), dictionary))
            return -1.0f;
        return dictionary.getValue ("strokeLength").getFloatValue();
    }

    /** The current document, with that stroke length, saved as a project. */
    juce::File saveAs (const juce::String& name, float length)
    {
        // The edit comes before the write and stays in the window: after saveAs ("good.nvp",
        // 0.34f) the open document is at 0.34 too. The tests that need the new file as their
        // document open it afterwards.
        change (length);
        const auto file = scratch (name);
        const auto work = component().prepareProjectWrite (file);
        // An empty function fails the expectation here instead of throwing when called. The write
        // runs at once, so the file is complete on return.
        EXPECT_TRUE (work && work().wasOk());
        return file;
    }

    /** Takes the alert of that name away; false when none shows. */
    bool dismissAlert (const juce::String& name)
    {
        // These alerts are children of the main component, not windows of their own, so
        // AlertAnswer does not come across them.
        for (auto* child : component().getChildren())
            if (child->getName() == name)
            {
                // Detached first, then deleted here. Both alter the list being walked, which is
                // why the method returns without going on with the loop.
                component().removeChildComponent (child);
                delete child;
                // Ends modal states one after the other until none is left, so that a remaining
                // one cannot block the next step of the test.
                for (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr;
                     modal = juce::Component::getCurrentlyModalComponent())
                    modal->exitModalState (0);
                return true;
            }
        return false;
    }

    bool isFresh() { return component().getSettings()->getBoolValue (keys::freshProject, false); }

    /** Runs the messages until the document is that file (at most 20 s). */
    bool waitForDocument (const juce::File& file)
    {
        // At most 1000 rounds of 20 ms. When the document is already that file, no round is run.
        for (int waited = 0; waited < 20000 && component().getImageFile() != file; waited += 20)
            run (20);
        // Reached after a timeout as well; the result is then decided by comparing the file once
        // more.
        waitForPreview();
        return component().getImageFile() == file;
    }
};
} // namespace

TEST_F (Projects, ASavedProjectOpensAsItWasLeft)
{
    // A photo of 300 x 200 dpi, a look and two colours.
    const auto photoFile = scratch ("dpi.png");
    quillet::platform::DecodedImage picture;
    picture.width = 5;
    picture.height = 4;
    // Opaque alpha in each fourth byte, so the colours need no blending; the rest are i * 11 cut
    // to eight bits, for instance 78 * 11 = 858, stored as 90.
    for (int i = 0; i < 5 * 4 * 4; ++i)
        picture.rgba.push_back ((uint8_t) (i % 4 == 3 ? 255 : i * 11));
    picture.properties.dpiX = 300.0f;
    picture.properties.dpiY = 200.0f;
    ASSERT_TRUE (quillet::platform::ImageEncoder::encode (picture, quillet::platform::ImageFileFormat::png, 1.0f, photoFile).wasOk());
    ASSERT_TRUE (component().openImage (photoFile, false));
    waitForPreview();
    // Taken before openPhoto() replaces the document, to be compared with the pixels that come
    // back from the project.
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
    component().getSettings()->setValue (keys::freshProject, true);
    // The quotes keep a path with spaces together as one argument.
    component().openCommandLine ("\"" + project.getFullPathName() + "\"");
    waitForPreview();

    EXPECT_EQ (component().getImageFile(), project);
    EXPECT_EQ (component().getSettings()->getValue (keys::imagePath), project.getFullPathName());
    EXPECT_EQ (component().findParentComponentOfClass<juce::DocumentWindow>()->getName(), "look.nvp");
    EXPECT_FLOAT_EQ (strokeLength(), 0.37f);
    const auto layers = component().getLayerManager().getLayers();
    // An assertion, since the next line reads index 1: the effect has to be the upper of the two
    // layers.
    ASSERT_EQ (layers.size(), 2);
    EXPECT_EQ (layers[1], &effect());
    EXPECT_EQ (component().getLayerManager().getSelectedLayer(), &effect());
    EXPECT_EQ (component().getHistoryColors(), colours);
    EXPECT_FLOAT_EQ (component().getPhotoProperties().dpiX, 300.0f);
    EXPECT_FLOAT_EQ (component().getPhotoProperties().dpiY, 200.0f);
    const auto* opened = component().getRenderScheduler().getWorkingImage();
    ASSERT_EQ (opened->byteCount(), original.byteCount());
    EXPECT_EQ (std::memcmp (opened->data, original.data, original.byteCount()), 0);
    EXPECT_EQ (component().getUndoStore().index, 0) << "the base record only";
    SxImageRgbaBytes unedited (1, 1);
    ASSERT_TRUE (unedited.loadRawFile ("origBeforeEdit.tmp", false));
    EXPECT_EQ (unedited.width, 5);
}

TEST_F (Projects, ADamagedProjectChangesNothingAndSaysWhy)
{
    openPhoto();
    change (0.33f);
    // Moves the window on from 0.33 to 0.34, which is why the loop expects 0.34 after each
    // refusal.
    const auto good = saveAs ("good.nvp", 0.34f);
    const auto documentFile = component().getImageFile();
    const auto* document = component().getRenderScheduler().getWorkingImage();
    const auto imagePath = component().getSettings()->getValue (keys::imagePath);
    const auto undoIndex = component().getUndoStore().index;

    const auto empty = scratch ("empty.nvp");
    // Exists with no bytes, unlike the missing file, so reading fails at a later point.
    empty.replaceWithData ("", 0);
    const auto notXml = scratch ("not-xml.nvp");
    notXml.replaceWithText ("\x01\x00\x00\x00<plist><dict>");
    SxPropertySet noPhotoSet;
    noPhotoSet.setInt ("LayerCount", 1);
    const auto noPhoto = scratch ("no-photo.nvp");
    SxPropertySet badData;
    badData.setText ("ORIG_IMAGE_data", "@@@@");
    const auto badPhoto = scratch ("bad-photo.nvp");
    {
        juce::MemoryOutputStream a, b;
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
    // The first five fail by themselves; the last is the good project, refused because its picture
    // needs more than 16 bytes.
    const Case cases[] = {
        { "missing", scratch ("missing.nvp"), 0 },  { "empty", empty, 0 },       { "not XML", notXml, 0 },
        { "no photo", noPhoto, 0 },                { "bad photo", badPhoto, 0 }, { "beyond the limits", good, 16 },
    };
    component().getSettings()->setValue (keys::freshProject, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        quillet::readerlimits::setPixelByteLimitForTesting (c.pixelLimit);
        EXPECT_FALSE (component().openProject (c.file));
        // Put back before the checks, so that a failing one cannot leave the small limit to later
        // tests.
        quillet::readerlimits::setPixelByteLimitForTesting (0);
        EXPECT_TRUE (dismissAlert ("openProjectAlert"));
        EXPECT_EQ (component().getImageFile(), documentFile);
        EXPECT_EQ (component().getRenderScheduler().getWorkingImage(), document);
        EXPECT_EQ (component().getSettings()->getValue (keys::imagePath), imagePath);
        EXPECT_EQ (component().getUndoStore().index, undoIndex);
        EXPECT_FLOAT_EQ (strokeLength(), 0.34f);
    }

    // Hostile counts open without costing what they claim.
    SxPropertySet hostile;
    // The file claims 2147483647 layers and a thousand million colours. Opening must still
    // succeed, with the window's two layers and no more than 16 colours.
    hostile.setInt ("LayerCount", std::numeric_limits<int>::max());
    hostile.setInt ("totalColors", 1000000000);
    SxImageRgbaBytes small (3, 2);
    const auto hostileFile = scratch ("hostile.nvp");
    ASSERT_TRUE (ProjectFile::write (hostileFile, hostile, small, 72.0f, 72.0f, nullptr).wasOk());
    EXPECT_TRUE (component().openProject (hostileFile));
    waitForPreview();
    EXPECT_LE (component().getNumHistoryColors(), 16);
    EXPECT_EQ (component().getLayerManager().getLayers().size(), 2) << "the effect stays above the photo";
}

TEST_F (Projects, TheQuestionComesOnlyAfterAChange)
{
    openPhoto();
    const auto pending = saveAs ("pending.nvp", 0.21f);

    openPhoto();
    {
        AlertAnswer answer ("Yes");
        EXPECT_TRUE (component().openProject (pending));
        // Had a box come, Yes would have been clicked and its title kept, so an empty list proves
        // that nothing was asked.
        EXPECT_TRUE (answer.titles.isEmpty()) << "an unchanged document is not asked about";
    }
    waitForPreview();

    openPhoto();
    const auto photo = component().getImageFile();
    change (0.22f);
    {
        AlertAnswer answer ("Cancel");
        EXPECT_FALSE (component().openProject (pending));
        // Comparing the whole list checks the title and also that the box came once.
        EXPECT_EQ (answer.titles, juce::StringArray ("Save Image?"));
        EXPECT_EQ (component().getImageFile(), photo);
        EXPECT_FLOAT_EQ (strokeLength(), 0.22f);
    }
    {
        AlertAnswer answer ("No");
        EXPECT_TRUE (component().openProject (pending));
        EXPECT_EQ (answer.titles.size(), 1);
        EXPECT_EQ (component().getImageFile(), pending);
        EXPECT_FLOAT_EQ (strokeLength(), 0.21f);
    }
}

TEST_F (Projects, YesSavesInPlaceThenOpens)
{
    openPhoto();
    const auto pending = saveAs ("next.nvp", 0.23f);
    const auto current = saveAs ("current.nvp", 0.24f);
    // Without the flag, the edit made by saveAs() would bring the question before the actual test.
    component().getSettings()->setValue (keys::freshProject, true);
    ASSERT_TRUE (component().openProject (current));
    waitForPreview();
    change (0.25f);

    AlertAnswer answer ("Yes");
    EXPECT_TRUE (component().openProject (pending));
    EXPECT_EQ (answer.titles.size(), 1);
    // The file held 0.24 when it was opened, so 0.25 shows that Yes wrote the later edit over it.
    EXPECT_FLOAT_EQ (savedStrokeLength (current), 0.25f);
    EXPECT_EQ (component().getImageFile(), pending);
    EXPECT_FLOAT_EQ (strokeLength(), 0.23f);
    EXPECT_TRUE (isFresh());
}

TEST_F (Projects, YesOnAPhotoAsksWhereThenOpensOnceSaved)
{
    openPhoto();
    const auto pending = saveAs ("waiting.nvp", 0.26f);
    const auto folder = scratch ("chosen");
    folder.createDirectory();
    component().getSettings()->setValue (keys::lastDirectoryForSave, folder.getFullPathName());

    struct Case
    {
        const char* name;
        bool ok;
    };
    for (const auto& c : { Case { "OK", true }, Case { "Cancel", false } })
    {
        SCOPED_TRACE (c.name);
        openPhoto();
        const auto photo = component().getImageFile();
        change (0.27f);
        folder.getChildFile ("Mine.nvp").deleteFile();

        AlertAnswer answer ("Yes");
        RepeatingAction dialog;
        bool panelShown = false;
        // Runs inside openProject(), whose panel holds up the test. It does nothing until the
        // panel shows, then checks it, confirms or closes it, and stops.
        dialog.action = [&] {
            juce::DialogWindow* window = nullptr;
            if (auto* panel = findShowingDialog<ImageSavePanel> (&window))
            {
                panelShown = true;
                EXPECT_EQ (panel->getBrowser().getRoot(), folder);
                EXPECT_EQ (panel->getNameFieldStringValue(), "Project.nvp");
                EXPECT_FALSE (panel->isAccessoryVisible());
                if (c.ok)
                {
                    panel->setNameFieldStringValue ("Mine"); // the extension comes by itself
                    panel->getSaveButton().triggerClick();
                }
                else
                    window->exitModalState (0);
                dialog.stopTimer();
            }
        };
        dialog.startTimer (50);
        // False means just that the project is not open yet; waitForDocument() below sees it
        // arrive, after Cancel in the panel too.
        EXPECT_FALSE (component().openProject (pending)) << "the save opens it later";
        EXPECT_TRUE (panelShown);
        ASSERT_TRUE (waitForDocument (pending));
        EXPECT_EQ (folder.getChildFile ("Mine.nvp").existsAsFile(), c.ok);
        if (c.ok)
            EXPECT_FLOAT_EQ (savedStrokeLength (folder.getChildFile ("Mine.nvp")), 0.27f);
        EXPECT_NE (component().getImageFile(), photo);
        EXPECT_TRUE (isFresh());
        EXPECT_EQ (component().getSettings()->getValue (keys::needsToLoadImagePath), "");
    }
}

TEST_F (Projects, AFailedSaveOpensNothingAndKeepsTheChanges)
{
    openPhoto();
    const auto pending = saveAs ("after-failure.nvp", 0.28f);
    const auto locked = scratch ("locked");
    locked.createDirectory();
    const auto current = locked.getChildFile ("current.nvp");
    const auto work = component().prepareProjectWrite (current);
    ASSERT_TRUE (work().wasOk());

    // In place, over a read-only file.
    component().getSettings()->setValue (keys::freshProject, true);
    ASSERT_TRUE (component().openProject (current));
    waitForPreview();
    change (0.29f);
    // Locked after the edit, so the opening succeeds and the write started by Yes is what fails.
    current.setReadOnly (true);
    {
        AlertAnswer answer ("Yes");
        EXPECT_FALSE (component().openProject (pending));
    }
    current.setReadOnly (false);
    EXPECT_TRUE (dismissAlert ("saveProjectAlert"));
    EXPECT_EQ (component().getImageFile(), current);
    EXPECT_FALSE (isFresh());
    EXPECT_FLOAT_EQ (strokeLength(), 0.29f);

    // Through the panel, into a read-only folder.
    openPhoto();
    const auto photo = component().getImageFile();
    change (0.30f);
    // The false keeps the lock to the folder itself and leaves the files inside as they are.
    locked.setReadOnly (true, false);
    // Gives the target directly, so the failure comes from the write and not from anything in the
    // panel.
    component().getProjectSaveFlow().chooseTarget = [&] (const juce::File&, const juce::String&) {
        return locked.getChildFile ("new.nvp");
    };
    {
        AlertAnswer answer ("Yes");
        EXPECT_FALSE (component().openProject (pending));
        // Half a second of messages in all, because this save does not run within openProject().
        for (int i = 0; i < 25; ++i)
            run (20); // the save timer
    }
    locked.setReadOnly (false, false);
    EXPECT_TRUE (dismissAlert ("saveProjectAlert"));
    EXPECT_FALSE (locked.getChildFile ("new.nvp").exists());
    EXPECT_EQ (component().getImageFile(), photo);
    EXPECT_FALSE (isFresh());
    EXPECT_EQ (component().getSettings()->getValue (keys::needsToLoadImagePath), "");
}

TEST_F (Projects, ThePendingFileOpensOnlyAfterASlowSaveHasFinished)
{
    openPhoto();
    const auto pending = saveAs ("slow-pending.nvp", 0.31f);
    openPhoto();
    change (0.32f);
    const auto target = scratch ("slow.nvp");
    target.deleteFile();

    auto& flow = component().getProjectSaveFlow();
    flow.chooseTarget = [&] (const juce::File&, const juce::String&) { return target; };
    std::atomic<bool> written { false };
    flow.prepareWrite = [&] (const juce::File& file) {
        auto work = component().prepareProjectWrite (file);
        // Wraps the real write: it waits 600 ms, writes, and sets the flag last, so the flag
        // cannot be true while the file is unfinished.
        return std::function<juce::Result()> ([work, &written] {
            juce::Thread::sleep (600);
            auto result = work();
            written = true;
            return result;
        });
    };
    bool openedTooEarly = false;
    RepeatingAction watch;
    // Looks every 10 ms and keeps a hit for good. A single check at the end would miss a project
    // opened before its time, as the write would be done by then.
    watch.action = [&] { openedTooEarly = openedTooEarly || (component().getImageFile() == pending && ! written); };
    watch.startTimer (10);

    AlertAnswer answer ("Yes");
    EXPECT_FALSE (component().openProject (pending));
    ASSERT_TRUE (waitForDocument (pending));
    EXPECT_TRUE (written);
    EXPECT_FALSE (openedTooEarly);
    EXPECT_FLOAT_EQ (savedStrokeLength (target), 0.32f);
}
