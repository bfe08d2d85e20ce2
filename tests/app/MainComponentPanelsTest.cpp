// The main component's own modal pieces in the real main window: Preferences
// slide in and out through the modal rule, About closes on an outside click,
// and neither switches the controls on before a photo is shown.
#include "app/AboutBox.h"
#include "app/GenericAppComponent.h"
#include "app/Quillet.h"
#include "tests/common/TestEnvironment.h"
#include "ui/SxCheckbox.h"
#include "ui/SxPreferenceComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::JUCEApplicationBase* createQuillet() { return new Quillet(); }

class MainComponentPanels : public ::testing::Test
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

    void openPhoto()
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
} // namespace

TEST_F (MainComponentPanels, PreferencesGiveTheControlsBackOnlyWithAPhoto)
{
    for (bool withPhoto : { false, true })
    {
        SCOPED_TRACE (withPhoto);
        if (withPhoto)
            openPhoto();
        EXPECT_EQ (component().areControlsEnabled(), withPhoto);

        component().openPreferences();
        auto* preferences = component().getPreferences();
        ASSERT_NE (preferences, nullptr);
        component().openPreferences(); // a second open while showing: nothing
        EXPECT_EQ (component().getPreferences(), preferences);
        EXPECT_TRUE (preferences->isCurrentlyModal (false));
        EXPECT_FALSE (component().areControlsEnabled());

        run (450);
        EXPECT_EQ (preferences->getY(), -236 + 235 - 25);
        EXPECT_FALSE (preferences->getRebuildButton().isVisible()) << "no preset store to rebuild yet";

        component().closePreferences();
        component().openPreferences(); // while sliding out: nothing
        EXPECT_EQ (component().getPreferences(), preferences);
        run (600);
        EXPECT_EQ (component().getPreferences(), nullptr);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_EQ (component().areControlsEnabled(), withPhoto);
    }
}

TEST_F (MainComponentPanels, PreferenceChangesReachTheComponent)
{
    component().openPreferences();
    auto* preferences = component().getPreferences();
    ASSERT_NE (preferences, nullptr);
    run (450);

    preferences->controlChanged (&preferences->getUseSaveLocationBox());
    EXPECT_FALSE (component().usesImageLocation());

    const bool tooltipsBefore = component().areToolTipsShown();
    preferences->getShowTooltipsBox().setChecked (! tooltipsBefore);
    preferences->controlChanged (&preferences->getShowTooltipsBox());
    EXPECT_EQ (component().areToolTipsShown(), ! tooltipsBefore);

    preferences->buttonClicked (&preferences->getDoneButton());
    run (600);
    EXPECT_EQ (component().getPreferences(), nullptr);
}

TEST_F (MainComponentPanels, AboutShowsNameMakerAndVersionAndClosesOnAnOutsideClick)
{
    component().showAbout();
    auto* about = findChild<AboutBox> ("aboutBox");
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getNameLabel().getText(), "Quillet Art Linux");
    EXPECT_EQ (about->getCompanyLabel().getText(), "Nuvora Software");
    EXPECT_EQ (about->getVersionLabel().getText(), "Version : 1.1.13");
    EXPECT_TRUE (about->isCurrentlyModal (false));
    EXPECT_TRUE (component().getLocalBounds().contains (about->getBounds()));

    juce::Component::SafePointer<AboutBox> alive (about);
    about->inputAttemptWhenModal();
    run (100);
    EXPECT_EQ (alive, nullptr);
    EXPECT_FALSE (component().areControlsEnabled()) << "no photo yet";

    // Whoever asks, the controls need a shown picture first.
    component().enableControls();
    EXPECT_FALSE (component().areControlsEnabled());
    EXPECT_FALSE (component().isImageLoaded());
}
