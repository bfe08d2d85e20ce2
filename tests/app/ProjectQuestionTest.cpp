// The question before a changed document is replaced by a project, answered
// by clicking its real buttons: when it comes, Cancel, No, and Yes in place.
#include "tests/app/ProjectTestSupport.h"

using namespace quillet::test;

// Checks when the question about unsaved changes comes and what its answers do. AlertAnswer clicks
// from a timer while openProject() waits for the answer, so it has to exist before the call; its
// titles show whether a question came. Cancel keeps the document, No drops the change, and Yes on
// an open project writes to that project's file first.
TEST_F (Projects, TheQuestionComesOnlyAfterAChange)
{
    openPhoto();
    const auto pending = saveAs ("pending.nvp", 0.21f);

    openPhoto();
    {
        AlertAnswer answer ("Yes");
        EXPECT_TRUE (component().openProject (pending));
        EXPECT_TRUE (answer.titles.isEmpty()) << "an unchanged document is not asked about";
    }
    waitForPreview();

    openPhoto();
    const auto photo = component().getImageFile();
    change (0.22f);
    {
        AlertAnswer answer ("Cancel");
        EXPECT_FALSE (component().openProject (pending));
        EXPECT_EQ (answer.titles, juce::StringArray ("Save Image?"));
        EXPECT_EQ (component().getImageFile(), photo);
        EXPECT_FLOAT_EQ (strokeLength(), 0.22f);
    }
    {
        // Cancel left the change to 0.22 standing, so the question comes again without a new edit.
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
    // saveAs() left the photo changed to 0.24; the flag lets the project open without a question.
    component().getSettings()->setValue (keys::freshProject, true);
    ASSERT_TRUE (component().openProject (current));
    waitForPreview();
    change (0.25f);

    AlertAnswer answer ("Yes");
    EXPECT_TRUE (component().openProject (pending));
    EXPECT_EQ (answer.titles.size(), 1);
    EXPECT_FLOAT_EQ (savedStrokeLength (current), 0.25f);
    EXPECT_EQ (component().getImageFile(), pending);
    EXPECT_FLOAT_EQ (strokeLength(), 0.23f);
    EXPECT_TRUE (isFresh());
}
