// The naming dialog: what the name box takes, Return and Escape, one answer,
// and a name message that finds its dialog or host gone.
#include "tests/ui/ModalPieceTestSupport.h"
#include "ui/SxNamingDialog.h"

using quillet::test::WindowModalHostTest;

namespace
{
// Keeps every reported name in order, so a test can check the number of calls as well as the text.
struct NameRecorder : SxNamingDialogCallback
{
    juce::StringArray names;
    void nameChosen (const juce::String& name, SxNamingDialog*) override { names.add (name); }
};

class NamingDialogTest : public WindowModalHostTest
{
protected:
    NameRecorder recorder;

    // Shows a dialog made with plain new and hands it back only once it rests, because clicks made
    // during the drop are ignored. No test deletes it: closing does that, and the tests see it
    // through a SafePointer turning null.
    SxNamingDialog* showDialog()
    {
        auto* dialog = new SxNamingDialog ("namingDialog", &recorder, "Name the preset");
        EXPECT_TRUE (dialog->show());
        waitForRest (*dialog);
        return dialog;
    }

    // Calls keyPressed directly, so the result doesn't depend on which component has the keyboard
    // focus.
    static void press (juce::Component& target, int keyCode)
    {
        target.keyPressed (juce::KeyPress (keyCode));
    }
};
} // namespace

TEST_F (NamingDialogTest, TheNameBoxTakesOnlyAllowedCharactersUpToTwenty)
{
    struct Case
    {
        const char* typed;
        const char* kept;
    };
    // A character that isn't allowed is dropped and the rest kept: "a/b" gives "ab", and the
    // accented letters, written as UTF-8 bytes, leave only "t". The last case has 21 letters and
    // loses the final one.
    const Case cases[] = {
        { "my name-1_", "my name-1_" },
        { "a/b", "ab" },
        { "\xc3\xa9t\xc3\xa9", "t" },
        { "abcdefghijklmnopqrstu", "abcdefghijklmnopqrst" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        SxNamingDialog dialog ("namingDialog", &recorder, "Name");
        auto& box = dialog.getNameBox();
        for (auto ch : juce::String::fromUTF8 (c.typed))
            box.insertTextAtCaret (juce::String::charToString (ch)); // typed, one key at a time
        EXPECT_EQ (box.getText(), juce::String::fromUTF8 (c.kept));

        box.clear();
        // Pasting brings the whole text in one insertion, unlike the loop above, and must end with
        // the same filtering and the same limit.
        juce::SystemClipboard::copyTextToClipboard (juce::String::fromUTF8 (c.typed));
        box.paste();
        EXPECT_EQ (box.getText(), juce::String::fromUTF8 (c.kept)) << "pasted";
    }
}

TEST_F (NamingDialogTest, OkAndReturnReportTheNameOnceAfterTheSlide)
{
    for (bool useReturn : { false, true })
    {
        SCOPED_TRACE (useReturn);
        recorder.names.clear();
        auto* dialog = showDialog();
        juce::Component::SafePointer<SxNamingDialog> alive (dialog);
        EXPECT_EQ (dialog->getY(), -25);
        if (! useReturn)
            snapshotHost ("naming-dialog");

        dialog->getNameBox().setText ("Sketchy");
        if (useReturn)
        {
            press (dialog->getNameBox(), juce::KeyPress::returnKey);
            // The dialog is still alive here because it goes only after the slide. This Return
            // goes to the dialog itself, the first to its name box, and together they may report
            // one name.
            press (*dialog, juce::KeyPress::returnKey); // a second Return
        }
        else
        {
            click (dialog->getOkButton());
            click (dialog->getOkButton());
        }

        EXPECT_TRUE (recorder.names.isEmpty()) << "not before the slide";
        ASSERT_TRUE (waitUntil ([&] { return alive == nullptr; }));
        // Comparing with a one-element array also fails if the name was reported twice.
        EXPECT_EQ (recorder.names, juce::StringArray ("Sketchy"));
        EXPECT_TRUE (host->controlsEnabled);
    }
}

TEST_F (NamingDialogTest, CancelAndEscapeNeverCallBack)
{
    for (bool useEscape : { false, true })
    {
        SCOPED_TRACE (useEscape);
        auto* dialog = showDialog();
        juce::Component::SafePointer<SxNamingDialog> alive (dialog);
        dialog->getNameBox().setText ("Unused");
        if (useEscape)
            press (dialog->getNameBox(), juce::KeyPress::escapeKey);
        else
            click (dialog->getCancelButton());
        ASSERT_TRUE (waitUntil ([&] { return alive == nullptr; }));
        EXPECT_TRUE (recorder.names.isEmpty());
        EXPECT_TRUE (host->controlsEnabled);
    }
}

TEST_F (NamingDialogTest, KeysAndClicksWaitForTheDropToEnd)
{
    auto* dialog = new SxNamingDialog ("namingDialog", &recorder, "Name");
    ASSERT_TRUE (dialog->show());
    // The dialog is still dropping, so this OK must not start the closing. The same kind of click
    // works once it rests.
    click (dialog->getOkButton());
    EXPECT_FALSE (dialog->isClosing());
    waitForRest (*dialog);
    click (dialog->getCancelButton());
    EXPECT_TRUE (dialog->isClosing());
    wait (600);
}

TEST_F (NamingDialogTest, ANameInFlightFindsItsHostOrCallbackGone)
{
    // Host gone while the name message is on its way.
    {
        auto* dialog = showDialog();
        juce::Component::SafePointer<SxNamingDialog> alive (dialog);
        dialog->getNameBox().setText ("Late");
        click (dialog->getOkButton());
        wait (380); // the slide is over, the message is about to be posted
        closeWindow();
        host.reset();
        EXPECT_EQ (alive, nullptr);
        // Runs on past the point where the name would have arrived, so an empty list means it was
        // really dropped.
        wait (300);
        EXPECT_TRUE (recorder.names.isEmpty());
    }
    // The first half destroyed the host and its window, so both are built again by hand before
    // another dialog can be shown.
    host = std::make_unique<quillet::test::ComponentModalHost>();
    SetUp();

    // Callback gone: the dialog still goes, nobody is told.
    auto gone = std::make_unique<NameRecorder>();
    auto* dialog = new SxNamingDialog ("namingDialog", gone.get(), "Name");
    juce::Component::SafePointer<SxNamingDialog> alive (dialog);
    ASSERT_TRUE (dialog->show());
    waitForRest (*dialog);
    click (dialog->getOkButton());
    // Destroyed after OK but before the name is reported, so the dialog has to notice that its
    // callback has gone instead of calling it.
    gone.reset();
    EXPECT_TRUE (waitUntil ([&] { return alive == nullptr; }));
}
