#pragma once

#include "app/GenericAppComponent.h"
#include "app/Quillet.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

    /** Opens a small photo; by default waits until its first preview has
        rendered and the controls are back. */
    void openPhoto (bool waitForRender = true)
    {
        const auto file = juce::File (quillet::test::testRootFolder()).getChildFile ("panel-photo.png");
        juce::Image pixels (juce::Image::RGB, 32, 24, true);
        pixels.clear (pixels.getBounds(), juce::Colours::orange);
        {
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, out));
        }
        ASSERT_TRUE (component().openImage (file, true));
        for (int waited = 0; waitForRender && waited < 120000 && component().isRendering(); waited += 20)
            run (20);
        if (waitForRender)
            ASSERT_FALSE (component().isRendering());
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

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
    std::unique_ptr<Quillet> application;
};
} // namespace quillet::test
