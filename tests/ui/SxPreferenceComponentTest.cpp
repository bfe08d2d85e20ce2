// The preferences write their settings at once and ask the host for the rest.
#include "tests/ui/ModalPieceTestSupport.h"
#include "ui/PreferenceKeys.h"
#include "ui/SxCheckbox.h"
#include "ui/SxCheckboxImageButton.h"
#include "ui/SxColorPicker.h"
#include "ui/SxColorWord.h"
#include "ui/SxLabelColorPicker.h"
#include "ui/SxPreferenceComponent.h"

using quillet::test::WindowModalHostTest;
namespace keys = quillet::ui::preferenceKeys;

namespace
{
struct RecordingPreferenceHost : SxPreferenceHost
{
    int closes = 0, rebuilds = 0;
    juce::Array<bool> tooltips, locations, presetLooks;
    void closePreferences() override { ++closes; }
    void rebuildDefaultPresets() override { ++rebuilds; }
    void setToolTipsShown (bool shown) override { tooltips.add (shown); }
    void setUseImageLocation (bool use) override { locations.add (use); }
    void setPresetsOnPhotoShown (bool shown) override { presetLooks.add (shown); }
};

// The component is built with references to the settings and the recording host, so it is declared
// after them and destroyed before them.
class PreferencesTest : public WindowModalHostTest
{
protected:
    // createTempFile only picks an unused name and creates nothing, so each test gets a settings
    // folder of its own.
    juce::File folder = juce::File::createTempFile ("prefs");
    std::unique_ptr<juce::PropertiesFile> settings;
    RecordingPreferenceHost prefsHost;
    std::unique_ptr<SxPreferenceComponent> preferences;

    void SetUp() override
    {
        WindowModalHostTest::SetUp();
        juce::PropertiesFile::Options options;
        options.applicationName = "prefs-test";
        options.filenameSuffix = ".settings";
        options.folderName = folder.getFullPathName();
        settings = std::make_unique<juce::PropertiesFile> (folder.getChildFile ("test.settings"), options);
    }

    void TearDown() override
    {
        // The component is a child of the host's main component, so it goes before the base class
        // takes its own setup down.
        preferences.reset();
        WindowModalHostTest::TearDown();
    }

    // Kept apart from SetUp so that a test can store values first and see the component start from
    // them.
    void build()
    {
        preferences = std::make_unique<SxPreferenceComponent> (*settings, prefsHost);
        host->main.addAndMakeVisible (*preferences);
        preferences->setTopLeftPosition (100, 0);
    }

    // A checkbox holds its clickable part as a child button, and the first one found is clicked.
    // If there is none the test fails, rather than passing without a click.
    static void clickBox (SxCheckbox& box)
    {
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                return click (*button);
        FAIL() << "no box button";
    }
};
} // namespace

TEST_F (PreferencesTest, ShowsTheStoredValues)
{
    settings->setValue (keys::useImageLocation, false);
    settings->setValue (keys::showToolTips, false);
    settings->setValue (keys::backgroundRed, 300); // out of range: shown clamped
    settings->setValue (keys::backgroundAlpha, 128);
    build();
    EXPECT_FALSE (preferences->getUseImageLocationBox().isChecked());
    // The save location box has no stored value of its own here: it shows the opposite of
    // useImageLocation.
    EXPECT_TRUE (preferences->getUseSaveLocationBox().isChecked());
    EXPECT_FALSE (preferences->getShowTooltipsBox().isChecked());
    // The stored red of 300 comes back as 255, and the alpha of 128 is in range and unchanged.
    const auto colour = SxColorWord::toColour (preferences->getBackgroundChip().getPicker().getColorWord());
    EXPECT_EQ (colour.getRed(), 255);
    EXPECT_EQ (colour.getAlpha(), 128);
    snapshotHost ("preferences");
}

TEST_F (PreferencesTest, TheSaveLocationPairAlwaysEndsWithTheClickedBoxChecked)
{
    build();
    struct Step
    {
        bool clickImageLocation;
        bool stored;
    };
    // Clicking the box already checked keeps it checked.
    for (const auto& step : { Step { true, true }, Step { false, false }, Step { false, false }, Step { true, true } })
    {
        clickBox (step.clickImageLocation ? preferences->getUseImageLocationBox() : preferences->getUseSaveLocationBox());
        EXPECT_EQ (preferences->getUseImageLocationBox().isChecked(), step.stored);
        EXPECT_EQ (preferences->getUseSaveLocationBox().isChecked(), ! step.stored);
        // The fallback is the opposite of the expected value, so a key that was never written
        // fails the check.
        EXPECT_EQ (settings->getBoolValue (keys::useImageLocation, ! step.stored), step.stored);
        EXPECT_EQ (prefsHost.locations.getLast(), step.stored);
    }
}

TEST_F (PreferencesTest, TooltipsColourDoneAndRebuild)
{
    build();
    // Nothing is stored yet, and one click gives false, so the box starts out checked.
    clickBox (preferences->getShowTooltipsBox());
    EXPECT_FALSE (settings->getBoolValue (keys::showToolTips, true));
    EXPECT_EQ (prefsHost.tooltips, juce::Array<bool> ({ false }));

    // Calls the listener method directly with the picker as the sender. The colour is split into
    // four whole-number settings, one for each channel.
    preferences->colorChanged (&preferences->getBackgroundChip().getPicker(),
                               SxColorWord::fromColour (juce::Colour ((juce::uint8) 10, 20, 30, (juce::uint8) 40)));
    EXPECT_EQ (settings->getIntValue (keys::backgroundRed), 10);
    EXPECT_EQ (settings->getIntValue (keys::backgroundGreen), 20);
    EXPECT_EQ (settings->getIntValue (keys::backgroundBlue), 30);
    EXPECT_EQ (settings->getIntValue (keys::backgroundAlpha), 40);

    click (preferences->getRebuildButton());
    EXPECT_EQ (prefsHost.rebuilds, 1);
    click (preferences->getDoneButton());
    EXPECT_EQ (prefsHost.closes, 1);

    // PropertiesFile can hold changes back for a while, so they are saved explicitly before a
    // second object reads the same file from disk.
    ASSERT_TRUE (settings->save());
    juce::PropertiesFile::Options options;
    options.applicationName = "prefs-test";
    juce::PropertiesFile reread (settings->getFile(), options);
    EXPECT_EQ (reread.getIntValue (keys::backgroundBlue), 30) << "written to the settings file";
}

TEST_F (PreferencesTest, PresetsOnMyPhotoIsOnUntilUnchecked)
{
    build();
    auto& box = preferences->getPresetsOnPhotoBox();
    EXPECT_EQ (box.getName(), "showPresetsOnPhoto");
    EXPECT_TRUE (box.isChecked());
    clickBox (box);
    EXPECT_FALSE (settings->getBoolValue (keys::showPresetsOnPhoto, true));
    EXPECT_EQ (prefsHost.presetLooks, juce::Array<bool> ({ false }));
}

TEST_F (PreferencesTest, TheBackgroundColourCaptionShowsWhole)
{
    build();
    auto& chip = preferences->getBackgroundChip();
    auto& caption = chip.getCaptionLabel();
    // The part of the caption inside its chip, and that no box lies over it.
    const auto visible = caption.getBounds().getIntersection (chip.getLocalBounds());
    const float textWidth = caption.getFont().getStringWidthFloat (caption.getText());
    EXPECT_GE ((float) visible.getWidth(), textWidth);
    // The caption is right-aligned: its text starts textWidth before the visible right edge.
    for (auto* box : { &preferences->getUseImageLocationBox(), &preferences->getUseSaveLocationBox() })
        EXPECT_LE ((float) box->getRight(), (float) (chip.getX() + visible.getRight()) - textWidth) << box->getName();
}
