// The main component's own modal pieces in the real main window: Preferences
// slide in and out through the modal rule, About closes on an outside click,
// and neither switches the controls on before a photo is shown.
#include "QuilletVersion.h"
#include "app/AboutBox.h"
#include "app/GenericAppComponent.h"
#include "app/Quillet.h"
#include "tests/app/MainWindowTestSupport.h"
#include "ui/SxCheckbox.h"
#include "ui/SxPreferenceComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using MainComponentPanels = quillet::test::MainWindowTest;
} // namespace

TEST_F (MainComponentPanels, PreferencesGiveTheControlsBackOnlyWithAPhoto)
{
    // The round without a photo has to come first, as nothing here closes the photo that the
    // second round opens.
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

        // Lets the slide-in finish, since the position checked next is the resting one.
        run (450);
        // Comes to -26, so at rest the panel's top edge still lies above its parent's.
        EXPECT_EQ (preferences->getY(), -236 + 235 - 25);
        EXPECT_TRUE (preferences->getRebuildButton().isVisible());

        component().closePreferences();
        component().openPreferences(); // while sliding out: nothing
        EXPECT_EQ (component().getPreferences(), preferences);
        // The panel is removed only after it has slid out, so the pointer is still valid up to
        // here and must not be used afterwards.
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

    // The handler is called directly, as if the box had reported a change.
    preferences->controlChanged (&preferences->getUseSaveLocationBox());
    EXPECT_FALSE (component().usesImageLocation());

    // Read first because the starting value depends on the settings; the test flips whatever it
    // finds.
    const bool tooltipsBefore = component().areToolTipsShown();
    preferences->getShowTooltipsBox().setChecked (! tooltipsBefore);
    preferences->controlChanged (&preferences->getShowTooltipsBox());
    EXPECT_EQ (component().areToolTipsShown(), ! tooltipsBefore);

    preferences->buttonClicked (&preferences->getDoneButton());
    // Done starts the slide-out, and the panel is gone only when that has ended.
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
    EXPECT_EQ (about->getVersionLabel().getText(), juce::String ("Version : ") + quillet::version::text);
    EXPECT_TRUE (about->isCurrentlyModal (false));
    EXPECT_TRUE (component().getLocalBounds().contains (about->getBounds()));

    // A SafePointer turns null when its component is deleted, whereas the plain pointer would be
    // left dangling and could not be checked.
    juce::Component::SafePointer<AboutBox> alive (about);
    // JUCE makes this call when a click lands outside the modal component, so no real mouse event
    // is needed.
    about->inputAttemptWhenModal();
    // The box goes away through the message loop, which has to run before the check.
    run (100);
    EXPECT_EQ (alive, nullptr);
    EXPECT_FALSE (component().areControlsEnabled()) << "no photo yet";

    // Whoever asks, the controls need a shown picture first.
    component().enableControls();
    EXPECT_FALSE (component().areControlsEnabled());
    EXPECT_FALSE (component().isImageLoaded());
}
