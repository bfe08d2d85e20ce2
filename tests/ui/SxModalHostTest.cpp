#include "platform/AlertSound.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/SxComponent.h"
#include "ui/SxInputCloseComponent.h"
#include "ui/SxMainLookAndFeel.h"

using quillet::test::CountingModalHost;
using quillet::test::GuiTest;

namespace
{
/** Counts the alerts played while it is installed. */
class AlertCounter
{
public:
    AlertCounter() : previous (quillet::platform::AlertSound::setPlayer ([this] { ++count; })) {}
    ~AlertCounter() { quillet::platform::AlertSound::setPlayer (previous); }

    int count = 0;

private:
    quillet::platform::AlertSound::Player previous;
};

class RecordingOwner : public SxModelInputCallback
{
public:
    void modelInputReceived (juce::Component* source) override
    {
        sources.add (source);
        if (onInput)
            onInput (source);
    }

    juce::Array<juce::Component*> sources;
    std::function<void (juce::Component*)> onInput;
};
} // namespace

class SxModalHostTest : public GuiTest
{
protected:
    CountingModalHost host;
    SxMainLookAndFeel lookAndFeel;
    AlertCounter alerts;
};

TEST_F (SxModalHostTest, TheNewestHostIsCurrentUntilItGoes)
{
    EXPECT_EQ (SxModalHost::getCurrent(), &host);
    {
        CountingModalHost inner;
        EXPECT_EQ (SxModalHost::getCurrent(), &inner);
    }
    EXPECT_EQ (SxModalHost::getCurrent(), nullptr);
}

TEST_F (SxModalHostTest, ControlsComeBackOnlyWhenTheLastModalComponentIsDismissed)
{
    juce::Component dialog, callOut;
    EXPECT_TRUE (host.isAlertAllowed());

    host.showModalPanel (&dialog, true);
    EXPECT_TRUE (dialog.isCurrentlyModal (false));
    EXPECT_FALSE (dialog.hasKeyboardFocus (true));
    EXPECT_FALSE (host.controlsEnabled);
    EXPECT_TRUE (host.isAlertAllowed());

    host.showModalPanel (&callOut, false);
    EXPECT_FALSE (host.isAlertAllowed());
    EXPECT_EQ (host.disabledCount, 2);

    host.dismissModalPanel (&callOut);
    EXPECT_FALSE (callOut.isCurrentlyModal (false));
    EXPECT_TRUE (dialog.isCurrentlyModal (false));
    EXPECT_FALSE (host.isAlertAllowed()); // another one still showing: cleared, nothing else
    EXPECT_FALSE (host.controlsEnabled);
    EXPECT_EQ (host.enabledCount, 0);

    host.dismissModalPanel (&dialog);
    EXPECT_FALSE (dialog.isCurrentlyModal (false));
    EXPECT_TRUE (host.isAlertAllowed());
    EXPECT_TRUE (host.controlsEnabled);
    EXPECT_EQ (host.enabledCount, 1);

    host.showModalPanel (nullptr, false);
    host.dismissModalPanel (nullptr);
    EXPECT_TRUE (host.isAlertAllowed());
    EXPECT_EQ (host.disabledCount, 2);
}

TEST_F (SxModalHostTest, AlertSoundPlaysOnlyWhileThePermissionIsSet)
{
    juce::Component dialog, popover;

    lookAndFeel.playAlertSound();
    EXPECT_EQ (alerts.count, 1);

    host.showModalPanel (&popover, false);
    lookAndFeel.playAlertSound();
    EXPECT_EQ (alerts.count, 1);
    host.dismissModalPanel (&popover);

    host.showModalPanel (&dialog, true);
    lookAndFeel.playAlertSound();
    EXPECT_EQ (alerts.count, 2);
    host.dismissModalPanel (&dialog);

    lookAndFeel.playAlertSound();
    EXPECT_EQ (alerts.count, 3);
}

TEST_F (SxModalHostTest, SxComponentForwardsClicksOutsideToItsOwnerOnly)
{
    RecordingOwner owner;
    SxComponent panel ("panel");
    EXPECT_EQ (panel.getName(), "panel");
    EXPECT_EQ (panel.modelInputCallback, nullptr);

    panel.inputAttemptWhenModal(); // no owner: nothing, and no beep
    panel.modelInputCallback = &owner;
    panel.inputAttemptWhenModal();
    EXPECT_EQ (owner.sources, juce::Array<juce::Component*> { &panel });
    EXPECT_EQ (alerts.count, 0);
}

TEST_F (SxModalHostTest, InputCloseComponentClosesOnTheFirstClickOutsideAndDeletesItselfLater)
{
    juce::Component parent;
    RecordingOwner owner;
    auto* closer = new SxInputCloseComponent ("closer");
    const juce::Component::SafePointer<juce::Component> watch (closer);
    closer->modelInputCallback = &owner;
    parent.addAndMakeVisible (closer);

    EXPECT_TRUE (closer->isCurrentlyModal (false));
    EXPECT_FALSE (host.isAlertAllowed());
    EXPECT_FALSE (host.controlsEnabled);

    closer->inputAttemptWhenModal();
    EXPECT_EQ (owner.sources, juce::Array<juce::Component*> { closer });
    EXPECT_TRUE (host.controlsEnabled);
    EXPECT_TRUE (host.isAlertAllowed());
    ASSERT_NE (watch, nullptr); // still there while the event that closed it unwinds
    EXPECT_FALSE (closer->isVisible());
    EXPECT_TRUE (closer->isClosing());

    closer->inputAttemptWhenModal(); // a second click before the deletion: ignored
    EXPECT_EQ (owner.sources.size(), 1);
    EXPECT_EQ (host.enabledCount, 1);

    deliverPendingMessages();
    EXPECT_EQ (watch, nullptr);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST_F (SxModalHostTest, InputCloseComponentDeletedByItsOwnerWhenToldIsNotTouchedAgain)
{
    juce::Component parent;
    RecordingOwner owner;
    owner.onInput = [] (juce::Component* source) { delete source; };
    auto* closer = new SxInputCloseComponent ("closer");
    closer->modelInputCallback = &owner;
    parent.addAndMakeVisible (closer);

    closer->inputAttemptWhenModal();
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    deliverPendingMessages();
    EXPECT_EQ (owner.sources.size(), 1);
}

TEST_F (SxModalHostTest, InputCloseComponentWithoutAHostIsNotModal)
{
    CountingModalHost* none = nullptr;
    {
        CountingModalHost temporary;
        none = &temporary;
    }
    ASSERT_EQ (SxModalHost::getCurrent(), nullptr);
    ASSERT_NE (none, nullptr);

    juce::Component parent;
    auto* closer = new SxInputCloseComponent ("closer");
    parent.addAndMakeVisible (closer);
    EXPECT_FALSE (closer->isCurrentlyModal (false));

    closer->inputAttemptWhenModal();
    deliverPendingMessages();
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}
