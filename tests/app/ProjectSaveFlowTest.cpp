// Yes on a photo document: the save panel, the save on its timer and the
// waiting project opened only after a successful save.
#include "tests/app/ProjectTestSupport.h"

using namespace quillet::test;

// Follows the answer Yes through a save that ends after openProject() has returned. The call gives
// false, the waiting project is opened later from the message loop, and so the tests run messages
// until the document changes. Cancelling the panel also opens the waiting project, without writing
// a file, whereas a failed write keeps the changed document and shows an alert. Two tests replace
// the flow's hooks to choose the target without a panel or to slow the write down.
TEST_F (Projects, YesOnAPhotoAsksWhereThenOpensOnceSaved)
{
    openPhoto();
    const auto pending = saveAs ("waiting.nvp", 0.26f);
    const auto folder = projectScratch ("chosen");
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
        // A file left by an earlier round or run would make the check for its existence
        // meaningless.
        folder.getChildFile ("Mine.nvp").deleteFile();

        AlertAnswer answer ("Yes");
        RepeatingAction dialog;
        bool panelShown = false;
        // Polls from a timer, because openProject() below does not return while the panel is up;
        // it stops once the panel has been handled.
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
        EXPECT_FALSE (component().openProject (pending)) << "the save opens it later";
        EXPECT_TRUE (panelShown);
        ASSERT_TRUE (waitForDocument (pending));
        // The file exists after OK alone, although the pending project opens in both cases.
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
    const auto locked = projectScratch ("locked");
    locked.createDirectory();
    const auto current = locked.getChildFile ("current.nvp");
    // The write is prepared and run by hand here, which gives a project inside the folder that is
    // locked later.
    const auto work = component().prepareProjectWrite (current);
    ASSERT_TRUE (work().wasOk());

    // In place, over a read-only file.
    component().getSettings()->setValue (keys::freshProject, true);
    ASSERT_TRUE (component().openProject (current));
    waitForPreview();
    change (0.29f);
    // The file must be writable when it is opened and changed, and locked just for the save that
    // Yes starts.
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
    locked.setReadOnly (true, false);
    // Answers in place of the panel, so no dialog has to be driven for the target in the locked
    // folder.
    component().getProjectSaveFlow().chooseTarget = [&] (const juce::File&, const juce::String&) {
        return locked.getChildFile ("new.nvp");
    };
    {
        AlertAnswer answer ("Yes");
        EXPECT_FALSE (component().openProject (pending));
        // 25 rounds of 20 ms give the save about half a second to start and fail, while the answer
        // timer is still alive.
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
    const auto target = projectScratch ("slow.nvp");
    target.deleteFile();

    auto& flow = component().getProjectSaveFlow();
    flow.chooseTarget = [&] (const juce::File&, const juce::String&) { return target; };
    // Atomic, so that the write may set it on another thread than the one the watch timer reads it
    // on.
    std::atomic<bool> written { false };
    flow.prepareWrite = [&] (const juce::File& file) {
        auto work = component().prepareProjectWrite (file);
        return std::function<juce::Result()> ([work, &written] {
            // 600 ms against a watch every 10 ms leaves dozens of looks at the document while the
            // write is unfinished.
            juce::Thread::sleep (600);
            auto result = work();
            written = true;
            return result;
        });
    };
    bool openedTooEarly = false;
    RepeatingAction watch;
    // Once true it stays true, so a brief early opening is not lost by the time the test checks
    // it.
    watch.action = [&] { openedTooEarly = openedTooEarly || (component().getImageFile() == pending && ! written); };
    watch.startTimer (10);

    AlertAnswer answer ("Yes");
    EXPECT_FALSE (component().openProject (pending));
    ASSERT_TRUE (waitForDocument (pending));
    EXPECT_TRUE (written);
    EXPECT_FALSE (openedTooEarly);
    EXPECT_FLOAT_EQ (savedStrokeLength (target), 0.32f);
}
