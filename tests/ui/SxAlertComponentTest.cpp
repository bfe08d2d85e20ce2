// Alerts and the plug-in question: drop in, one answer, gone after 600 ms,
// and nothing touched after the host or the callback has gone.
#include "tests/ui/ModalPieceTestSupport.h"
#include "ui/SxAlertComponent.h"
#include "ui/SxMainLookAndFeel.h"

using quillet::test::ChangeCounter;
using quillet::test::WindowModalHostTest;

namespace
{
// The counter is a member here and the host belongs to the base class, so the counter is destroyed
// first. An alert still on the host at that point outlives its callback.
class AlertTest : public WindowModalHostTest
{
protected:
    SxMainLookAndFeel lookAndFeel;
    ChangeCounter counter;
};
} // namespace

TEST_F (AlertTest, DropsInAnswersOnceAndGoes)
{
    auto* alert = new SxAlertComponent ("alert", "Title", "Something happened.", &counter);
    // The alert deletes itself after its slide, so the raw pointer may be used only while this one
    // is not null.
    juce::Component::SafePointer<SxAlertComponent> alive (alert);
    ASSERT_TRUE (alert->show());
    EXPECT_EQ (alert->getParentComponent(), &host->main);
    EXPECT_TRUE (alert->isCurrentlyModal (false));
    EXPECT_FALSE (host->controlsEnabled);
    // The alert is 200 high, so at -201 it starts wholly above the host's top edge.
    EXPECT_EQ (alert->getY(), -201);

    // No message loop has run since show, so the slide cannot have moved on yet.
    click (alert->getDoneButton()); // still dropping in: ignored
    EXPECT_FALSE (alert->isClosing());

    waitForRest (*alert);
    EXPECT_EQ (alert->getY(), -25);
    // Centred: a width of 600 in a host of 800 leaves 100 on each side.
    EXPECT_EQ (alert->getX(), 100);
    snapshotHost ("alert-at-rest");

    click (alert->getDoneButton());
    ASSERT_TRUE (alert->isClosing());
    click (alert->getDoneButton()); // a second OK while it slides away
    EXPECT_EQ (counter.count, 0) << "reported before its slide ended";

    ASSERT_TRUE (waitUntil ([&] { return counter.count > 0; }));
    EXPECT_EQ (counter.count, 1);
    // The report must come before the deletion: once the alert is gone, the left-behind pointer is
    // null and would not match.
    EXPECT_EQ (counter.last, alive.getComponent());
    EXPECT_TRUE (host->controlsEnabled) << "controls come back after the last modal piece";

    EXPECT_TRUE (waitUntil ([&] { return alive == nullptr; })) << "deleted after its slide";
    // Leaves time for a late second report, which the click made during the slide might have
    // caused.
    wait (100);
    EXPECT_EQ (counter.count, 1);
}

TEST_F (AlertTest, TheRestingAlertFollowsAResize)
{
    auto* alert = new SxAlertComponent ("alert", "Title", "Text", &counter);
    ASSERT_TRUE (alert->show());
    waitForRest (*alert);
    wait (300); // timer 1 pins it at rest
    host->main.setSize (1200, 600);
    // The new bounds must be there straight after setSize, without running the message loop: (1200
    // - 600) / 2 is 300, and the resting height of -25 is kept.
    EXPECT_EQ (alert->getBounds(), juce::Rectangle<int> (300, -25, 600, 200));
}

TEST_F (AlertTest, ControlsStayOffWhileAnotherPieceIsModal)
{
    auto* first = new SxAlertComponent ("first", "One", "First", &counter);
    auto* second = new SxAlertComponent ("second", "Two", "Second", &counter);
    ASSERT_TRUE (first->show());
    ASSERT_TRUE (second->show());
    waitForRest (*first);
    waitForRest (*second);

    // The newest one is on top and answered first.
    juce::Component::SafePointer<SxAlertComponent> secondAlive (second);
    click (second->getDoneButton());
    ASSERT_TRUE (waitUntil ([&] { return secondAlive == nullptr; }));
    EXPECT_EQ (counter.count, 1);
    // The first alert is still modal, so closing the second must not switch the controls back on.
    EXPECT_FALSE (host->controlsEnabled);

    click (first->getDoneButton());
    ASSERT_TRUE (waitUntil ([&] { return counter.count == 2; }));
    EXPECT_TRUE (host->controlsEnabled);
}

TEST_F (AlertTest, AQuestionTellsWhichAnswer)
{
    for (bool yes : { true, false })
    {
        SCOPED_TRACE (yes);
        auto* question = SxAlertComponent::makeQuestion ("replace", "Replace Preset?", "A preset of this name exists.", &counter);
        ASSERT_NE (question->getNoButton(), nullptr);
        ASSERT_TRUE (question->show());
        waitForRest (*question);
        if (yes)
            snapshotHost ("alert-question");
        juce::Component::SafePointer<SxAlertComponent> alive (question);
        click (yes ? question->getDoneButton() : *question->getNoButton());
        ASSERT_TRUE (waitUntil ([&] { return counter.last == question; }));
        // Has to be asked before the loop runs again, since the question soon deletes itself.
        EXPECT_EQ (question->wasAccepted(), yes);
        ASSERT_TRUE (waitUntil ([&] { return alive == nullptr; }));
        // The next question may be created at the same address as the deleted one. A pointer left
        // over here would then end the wait above before any answer was reported.
        counter.last = nullptr;
    }
}

TEST_F (AlertTest, NothingIsTouchedWhenTheCallbackGoesFirst)
{
    auto owner = std::make_unique<ChangeCounter>();
    auto* alert = new SxAlertComponent ("alert", "Title", "Text", owner.get());
    juce::Component::SafePointer<SxAlertComponent> alive (alert);
    ASSERT_TRUE (alert->show());
    waitForRest (*alert);
    click (alert->getDoneButton());
    // The callback goes while the report is still pending. The alert must notice this, skip the
    // report and still delete itself.
    owner.reset();
    EXPECT_TRUE (waitUntil ([&] { return alive == nullptr; }));
}

TEST_F (AlertTest, TheHostDeletesAlertsStillShowing)
{
    auto* sliding = new SxAlertComponent ("sliding", "Title", "Text", &counter);
    auto* resting = new SxAlertComponent ("resting", "Title", "Text", &counter);
    juce::Component::SafePointer<SxAlertComponent> slidingAlive (sliding), restingAlive (resting);
    ASSERT_TRUE (resting->show());
    waitForRest (*resting);
    click (resting->getDoneButton());
    // Now one alert is dropping in while the other, already answered, is sliding away, so the host
    // goes in the middle of both movements.
    ASSERT_TRUE (sliding->show());

    // The window only borrows the host's component, so it has to let go before the host is
    // destroyed. TearDown calls this again, which does nothing once the window is gone.
    closeWindow();
    host.reset();
    EXPECT_EQ (slidingAlive, nullptr);
    EXPECT_EQ (restingAlive, nullptr);
    wait (700); // their timers must not fire on freed memory
    // The answered alert had not reported yet, and its report is dropped together with the host.
    EXPECT_EQ (counter.count, 0);
}

TEST_F (AlertTest, ThePluginQuestionReportsEachAnswerAndGoes)
{
    // The middle field is the number of reports expected right after the click, and the last is
    // the name of the sender. Apply reports at once and Quit after the slide, both as the button,
    // while Cancel reports after the slide as the question itself.
    struct Case
    {
        const char* button;
        int reportedBeforeSlide;
        const char* reported;
    };
    for (const auto& c : { Case { "pluginQuitAlertApplyButton", 1, "pluginQuitAlertApplyButton" },
                           Case { "pluginQuitAlertQuitButton", 0, "pluginQuitAlertQuitButton" },
                           Case { "pluginQuitAlertCancelButton", 0, "question" } })
    {
        SCOPED_TRACE (c.button);
        ChangeCounter answers;
        auto* question = new SxPluginAlertComponent ("question", "Quit or Apply?", "Apply the effect first?", &answers);
        juce::Component::SafePointer<SxPluginAlertComponent> alive (question);
        ASSERT_TRUE (question->show());
        waitForRest (*question);
        if (c.reportedBeforeSlide == 1)
            snapshotHost ("plugin-question");

        juce::Button* button = nullptr;
        // The buttons are found by component name, so renaming one in the alert makes the check
        // below fail.
        for (auto* child : question->getChildren())
            if (child->getName() == c.button)
                button = dynamic_cast<juce::Button*> (child);
        ASSERT_NE (button, nullptr);

        click (*button);
        EXPECT_FALSE (question->isCurrentlyModal (false)) << "every click ends the modal state first";
        EXPECT_EQ (answers.count, c.reportedBeforeSlide);
        ASSERT_TRUE (waitUntil ([&] { return answers.count > 0; }));
        EXPECT_EQ (answers.count, 1);
        EXPECT_EQ (answers.lastName, c.reported);
        EXPECT_TRUE (waitUntil ([&] { return alive == nullptr; }));
        // Repeated after the deletion because Apply reported early and must not report again when
        // its slide ends.
        EXPECT_EQ (answers.count, 1);
    }
}

TEST_F (AlertTest, ThePluginQuestionTakesANullCallback)
{
    auto* question = new SxPluginAlertComponent ("question", "Quit or Apply?", "Text", nullptr);
    juce::Component::SafePointer<SxPluginAlertComponent> alive (question);
    ASSERT_TRUE (question->show());
    waitForRest (*question);
    // Apply is the answer that reports during the click itself, so the null callback is met there
    // and not only at the end of the slide.
    click (question->getApplyButton());
    EXPECT_TRUE (waitUntil ([&] { return alive == nullptr; }));
}
