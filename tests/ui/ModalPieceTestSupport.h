#pragma once

#include "tests/ui/ControlTestSupport.h"
#include "tests/ui/GallerySupport.h"

namespace quillet::test
{
/** A host whose main component is a real window, as the program's is. */
class WindowModalHostTest : public GuiTest
{
protected:
    std::unique_ptr<ComponentModalHost> host = std::make_unique<ComponentModalHost>();
    std::unique_ptr<juce::DocumentWindow> window;

    void SetUp() override
    {
        host->main.setSize (800, 600);
        window = std::make_unique<juce::DocumentWindow> ("host", juce::Colours::grey, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (&host->main, true);
        window->setVisible (true);
    }

    void TearDown() override { closeWindow(); }

    /** Takes the host's component out of its window (before the host goes). */
    void closeWindow()
    {
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
    }

    /** Runs the message loop for about the given time. */
    static void wait (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    /** Runs the message loop until the condition holds (false after the
        limit): slides and timers take longer on a loaded machine. */
    template <typename Condition>
    static bool waitUntil (Condition condition, int limitMs = 5000)
    {
        for (int waited = 0; waited < limitMs && ! condition(); waited += 20)
            wait (20);
        return condition();
    }

    /** Waits for the piece's slide to end (then a little, for its timers). */
    template <typename Piece>
    static void waitForRest (Piece& piece)
    {
        juce::Component::SafePointer<juce::Component> alive (&piece);
        waitUntil ([&] { return alive == nullptr || ! piece.getPresentation().isAnimating(); });
        wait (60);
    }

    /** Clicks a button as the user does: through its own mouse handling. */
    static void click (juce::Button& button)
    {
        SimulatedMouse mouse (button);
        mouse.click (button.getLocalBounds().getCentre());
    }

    /** Writes the host window's picture to the gallery. */
    void snapshotHost (const juce::String& name)
    {
        EXPECT_TRUE (writeGalleryImage (host->main.createComponentSnapshot (host->main.getLocalBounds()), name));
    }
};
} // namespace quillet::test
