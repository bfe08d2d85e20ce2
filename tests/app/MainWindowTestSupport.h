#pragma once

#include "app/GenericAppComponent.h"
#include "app/Quillet.h"
#include "layers/Layer.h"
#include "presets/SxPropertySet.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/XPointer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace quillet::test
{
inline juce::JUCEApplicationBase* createQuillet() { return new Quillet(); }

/** Starts the real program (application object, main window and main
    component) and waits until it is fully initialised. */
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run -a)";
        framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        juce::JUCEApplicationBase::createInstance = &createQuillet;
        application.reset (static_cast<Quillet*> (createQuillet()));
        application->initialise ({});
        for (int i = 0; i < 50 && ! component().isFullyInitialised(); ++i)
            run (20);
    }

    void TearDown() override
    {
        application.reset();
        framework.reset();
    }

    static void run (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }
    GenericAppComponent& component() { return *application->getMainComponent(); }

    /** Opens a small photo (32 x 24, orange, or the given size and name);
        by default waits until its first preview has rendered and the
        controls are back. */
    void openPhoto (bool waitForRender = true, const juce::String& name = "panel-photo.png", int width = 32, int height = 24)
    {
        const auto file = juce::File (quillet::test::testRootFolder()).getChildFile (name);
        juce::Image pixels (juce::Image::RGB, width, height, true);
        pixels.clear (pixels.getBounds(), juce::Colours::orange);
        {
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, out));
        }
        ASSERT_TRUE (component().openImage (file, true));
        if (waitForRender)
            waitForPreview();
    }

    /** Waits (at most two minutes) until no preview is rendering. */
    void waitForPreview()
    {
        for (int waited = 0; waited < 120000 && component().isRendering(); waited += 20)
            run (20);
        ASSERT_FALSE (component().isRendering());
    }

    /** The current effect's stored setting of that key. */
    juce::String effectSetting (const juce::String& key)
    {
        SxPropertySet set;
        component().getCurrentEffect()->saveSettings (set, false, 0);
        return set.getValue (key);
    }

    /** What a control does: the current effect's setting changes, then the
        effect tells its owner. */
    void changeEffectSetting (const juce::String& key, const juce::String& value)
    {
        auto& effect = *component().getCurrentEffect();
        SxPropertySet set;
        effect.saveSettings (set, false, 0);
        set.setText (key, value);
        effect.loadSettings (set, false);
        component().layerChanged (&effect);
    }

    /** The content of the showing dialog window of that kind, and the window. */
    template <typename Content>
    static Content* findShowingDialog (juce::DialogWindow** window = nullptr)
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
                if (auto* content = dynamic_cast<Content*> (dialog->getContentComponent()))
                {
                    if (window != nullptr)
                        *window = dialog;
                    return content;
                }
        return nullptr;
    }

    /** Runs its action on every tick, also while a modal loop waits: how a
        test answers a dialog as a user would. */
    struct RepeatingAction : public juce::Timer
    {
        std::function<void()> action;
        void timerCallback() override { action(); }
    };

    /** Closes the alert of that name, as its OK button would; false when
        none shows. */
    bool dismissAlert (const juce::String& name)
    {
        for (auto* child : component().getChildren())
            if (child->getName() == name)
            {
                component().removeChildComponent (child);
                delete child;
                for (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr;
                     modal = juce::Component::getCurrentlyModalComponent())
                    modal->exitModalState (0);
                return true;
            }
        return false;
    }

    template <typename T>
    T* findChild (const juce::String& name)
    {
        for (auto* child : component().getChildren())
            if (child->getName() == name)
                if (auto* found = dynamic_cast<T*> (child))
                    return found;
        return nullptr;
    }

    void bringWindowToFront()
    {
        if (auto* window = component().getTopLevelComponent())
            window->toFront (true);
        run (200);
    }

    /** With no window manager, X gives the keyboard to the window under the
        pointer: tests that check the keyboard focus put it over the window. */
    void pointerOverWindow()
    {
        if (! xpointer::available())
            return;
        const auto centre = component().getScreenBounds().getCentre();
        xpointer::moveTo (centre.x, centre.y);
        run (200);
    }

    /** A real click at a screen point, through the display's X pointer. */
    void clickAt (juce::Point<int> screenPoint)
    {
        xpointer::moveTo (screenPoint.x, screenPoint.y);
        run (100);
        xpointer::press();
        run (50);
        xpointer::release();
        run (200);
    }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
    std::unique_ptr<Quillet> application;
};

/** The real program driven by the display's real X pointer (XTEST), with
    its window in front. Such tests run serially. */
class RealPointerWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped())
            return;
        if (! xpointer::available())
            GTEST_SKIP() << "needs the XTEST and XFixes extensions";
        bringWindowToFront();
    }
};
} // namespace quillet::test
