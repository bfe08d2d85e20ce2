#pragma once

#include "ui/SxModalHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace juce
{
// Readable failure messages for rectangles and colours.
inline void PrintTo (const Rectangle<int>& r, std::ostream* os) { *os << r.toString(); }
inline void PrintTo (const Colour& c, std::ostream* os) { *os << c.toDisplayString (true); }
} // namespace juce

namespace quillet::test
{
/** Every GUI test needs JUCE's message manager. */
class GuiTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;

    /** Runs the message loop briefly so that posted messages are delivered. */
    static void deliverPendingMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }
};

/** The component painted into an image at its own size, on transparent black. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** Whether two colours agree within a small tolerance on each channel. */
inline ::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
        && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "got " << actual.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true);
}

/** A modal host that counts how often it gave the controls away and back. */
class CountingModalHost : public SxModalHost
{
public:
    int disabledCount = 0;
    int enabledCount = 0;
    bool controlsEnabled = true;

protected:
    void disableControlsForModalPanel() override
    {
        ++disabledCount;
        controlsEnabled = false;
    }

    void enableControlsAfterModalPanels() override
    {
        ++enabledCount;
        controlsEnabled = true;
    }
};
} // namespace quillet::test
