// The real main window's furniture: where every named piece sits at the
// smallest and a large window size, which effect the panel shows, and which
// controls answer in each state of the program.
#include "app/EffectPanel.h"
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/ui/GallerySupport.h"
#include "ui/SxMainTabComponent.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using MainComponentLayout = quillet::test::MainWindowTest;

// Looks at the direct children of parent and no deeper, so a piece nested inside another counts as
// missing. A child matches by its component ID or by its name, and the first match in child order
// is returned.
juce::Component* findById (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
        if (child->getComponentID() == id || child->getName() == id)
            return child;
    return nullptr;
}

// One expected row of the layout. The bounds are a function of the window size, so the same row
// serves the small and the large window. A hidden piece still has its bounds checked, because it
// must already be in place when it is shown.
struct Placement
{
    const char* name;
    // Relative to the main window, since the pieces are looked up among its direct children.
    std::function<juce::Rectangle<int> (int w, int h)> bounds;
    bool visible;
};

// With the effect panel and the preset browser open, as the program starts.
const Placement openWindow[] = {
    { "topBar", [] (int w, int) { return juce::Rectangle<int> (0, 0, w, 33); }, true },
    { "getPhotoButton", [] (int, int) { return juce::Rectangle<int> (16, 1, 50, 30); }, true },
    { "savePhotoButton", [] (int, int) { return juce::Rectangle<int> (82, 1, 50, 30); }, true },
    { "cropButton", [] (int w, int) { return juce::Rectangle<int> (w / 2 - 25 - 320 + 140, 1, 50, 30); }, true },
    { "zoomInButton", [] (int w, int) { return juce::Rectangle<int> (w / 2 - 25 - 260 + 140, 1, 50, 30); }, true },
    { "undoButton", [] (int w, int) { return juce::Rectangle<int> (w / 2 - 25 - 200 + 140, 1, 50, 30); }, true },
    { "redoButton", [] (int w, int) { return juce::Rectangle<int> (w / 2 - 25 - 140 + 140, 1, 50, 30); }, true },
    { "zoomOutButton", [] (int w, int) { return juce::Rectangle<int> (w / 2 - 25 - 80 + 140, 1, 50, 30); }, true },
    { "originalButton", [] (int w, int) { return juce::Rectangle<int> (w / 2 - 25 - 20 + 140, 1, 50, 30); }, true },
    { "infoButton", [] (int w, int) { return juce::Rectangle<int> (w - 180, 1, 50, 30); }, true },
    { "productsButton", [] (int w, int) { return juce::Rectangle<int> (w - 126, 1, 50, 30); }, true },
    { "newsButton", [] (int w, int) { return juce::Rectangle<int> (w - 234, 1, 50, 30); }, false },
    { "randomizeButton", [] (int w, int) { return juce::Rectangle<int> (w - 68, 1, 50, 30); }, true },
    { "presetControlComponent", [] (int w, int h) { return juce::Rectangle<int> (0, h - 155, w, 155); }, true },
    { "effectControlComponent", [] (int w, int h) { return juce::Rectangle<int> (w - 256, 33, 256, h - 155 - 33); }, true },
    { "arrowRightButton", [] (int w, int) { return juce::Rectangle<int> (w - 256 - 33, 33, 41, 30); }, true },
    { "leftArrowButton", [] (int w, int) { return juce::Rectangle<int> (w - 35, 33, 41, 30); }, false },
    { "subToolBarComp", [] (int w, int) { return juce::Rectangle<int> (0, 33, w - 256, 30); }, true },
    { "subToolInsideControlComponent", [] (int w, int) { return juce::Rectangle<int> (10, 33, w - 256 - 10, 30); }, true },
    { "documentView", [] (int w, int h) { return juce::Rectangle<int> (0, 63, w - 256 + 1, h - 155 - 63 + 1); }, true },
};
} // namespace

// Checks the whole table at two sizes. The test returns to the small size at the end, so a piece
// that follows the window when it grows but not when it shrinks is caught too.
TEST_F (MainComponentLayout, EveryPieceSitsInItsPlaceAtEachSize)
{
    run (400); // the effect panel slides in after start-up
    for (auto size : { juce::Point<int> (1024, 660), juce::Point<int> (1920, 1200), juce::Point<int> (1024, 660) })
    {
        component().setSize (size.x, size.y);
        run (50);
        for (const auto& piece : openWindow)
        {
            SCOPED_TRACE (juce::String (piece.name) + " at " + size.toString());
            auto* found = findById (component(), piece.name);
            // A missing piece ends the test here, because the next two checks dereference the
            // pointer.
            ASSERT_NE (found, nullptr);
            // At 1024 by 660, for example, cropButton starts at 512 - 25 - 320 + 140 = 307, the
            // effect panel fills (768, 33, 256, 472), and documentView is 1024 - 256 + 1 = 769
            // wide and 660 - 155 - 63 + 1 = 443 high.
            EXPECT_EQ (found->getBounds(), piece.bounds (size.x, size.y));
            EXPECT_EQ (found->isVisible(), piece.visible);
        }
    }
    // The picture is taken after the loop, when the window has its last size, 1024 by 660, which
    // is the size given in the picture's name. Changing the last size in the list means changing
    // the name as well.
    EXPECT_TRUE (quillet::test::writeGalleryImage (component().createComponentSnapshot (component().getLocalBounds()), "main-window-1024x660"));
}

// Goes through one full close and open with the two arrow buttons. After each slide it checks the
// panel's position, the picture's width, which arrow is showing and the stored setting.
TEST_F (MainComponentLayout, ClosingAndOpeningTheEffectPanelMovesThePictureAndIsRemembered)
{
    run (400);
    component().setSize (1024, 660);
    auto* right = dynamic_cast<juce::Button*> (findById (component(), "arrowRightButton"));
    auto* left = dynamic_cast<juce::Button*> (findById (component(), "leftArrowButton"));
    ASSERT_TRUE (right != nullptr && left != nullptr);

    // triggerClick posts the click instead of running it at once, so the wait after it covers both
    // the delivery of the click and the slide.
    right->triggerClick();
    run (600);
    // Closed means pushed out of sight: the panel's left edge lies on the window's right edge at
    // 1024. The picture then takes the full width plus the same one pixel of overlap it has beside
    // the open panel, giving 1025.
    EXPECT_EQ (findById (component(), "effectControlComponent")->getX(), 1024);
    EXPECT_EQ (findById (component(), "documentView")->getWidth(), 1025);
    EXPECT_TRUE (left->isVisible() && left->isEnabled());
    EXPECT_FALSE (right->isVisible());
    // The fallback is the opposite of the expected value, here and after reopening, so a setting
    // that was not written fails the check instead of passing by default.
    EXPECT_FALSE (component().getSettings()->getBoolValue ("effectControlComponentOpened", true));

    left->triggerClick();
    run (600);
    EXPECT_EQ (findById (component(), "effectControlComponent")->getX(), 1024 - 256);
    EXPECT_EQ (findById (component(), "documentView")->getWidth(), 1024 - 256 + 1);
    EXPECT_TRUE (right->isVisible());
    EXPECT_FALSE (left->isVisible());
    EXPECT_TRUE (component().getSettings()->getBoolValue ("effectControlComponentOpened", false));
}

// Start-up has to leave one category with one effect, and that effect must be the current one, be
// in the layer manager and be the selected layer. The second half selects again and compares
// pointers to show that nothing was replaced.
TEST_F (MainComponentLayout, TheOneEffectIsSelectedAndShownOnce)
{
    const auto& categories = component().getEffectCategories();
    ASSERT_EQ (categories.size(), 1);
    EXPECT_EQ (categories[0]->name, "Quillet Art");
    EXPECT_EQ (categories[0]->icon.getBounds(), juce::Rectangle<int> (0, 0, 128, 128));
    ASSERT_EQ (categories[0]->effects.size(), 1);

    auto* effect = component().getCurrentEffect();
    ASSERT_EQ (effect, categories[0]->effects[0]);
    EXPECT_GE (component().getLayerManager().find (effect), 0);
    EXPECT_EQ (component().getLayerManager().getSelectedLayer(), effect);

    auto& panel = component().getLayout()->getEffectPanel();
    EXPECT_EQ (panel.getTitle(), "Quillet");
    ASSERT_EQ (panel.getTabs().getTabCount(), 1);
    // Kept for the comparison at the end: a rebuilt panel would hold another page object, even if
    // its name were the same.
    auto* page = panel.getTabs().getTab (0);
    EXPECT_EQ (page->getName(), "Adjust");
    // With -1 as the fallback, a missing entry cannot be mistaken for the first category, whose
    // index is 0.
    EXPECT_EQ (component().getSettings()->getIntValue ("LastCategory", -1), 0);

    // An unknown name falls back to the first category, which is already
    // selected; choosing the current effect again rebuilds nothing.
    component().selectCategory ("No Such Category", 0, true);
    component().selectEffect (0, true);
    // Index 5 is past the single effect in the category, and the current effect has to survive the
    // request.
    component().selectEffect (5, true);
    EXPECT_EQ (component().getCurrentEffect(), effect);
    EXPECT_EQ (panel.getTabs().getTab (0), page);
    EXPECT_EQ (component().getSelectedCategoryIndex(), 0);
}

// Walks one window through its states in order. Each step builds on the one before, so moving a
// step changes what the following ones start from.
TEST_F (MainComponentLayout, OnlyTheRightControlsAnswerInEachState)
{
    auto& layout = *component().getLayout();
    // An unknown button name records a failure and then returns false. Without the failure, a
    // misspelt name would pass wherever a disabled button is expected.
    auto enabled = [&layout] (const juce::String& name) {
        for (auto* b : layout.getButtons())
            if (b->getName() == name)
                return b->isEnabled();
        ADD_FAILURE() << "no button " << name;
        return false;
    };
    const juce::StringArray pictureButtons { "savePhotoButton", "cropButton", "zoomInButton", "undoButton",
                                             "redoButton", "zoomOutButton", "originalButton", "randomizeButton" };
    // photoButton covers getting a photo and the info button, which work without a picture.
    // pictureButtonsOn covers the listed buttons, the tool tabs and the component's own answer,
    // which have to agree with one another.
    auto expectState = [&] (const char* state, bool photoButton, bool pictureButtonsOn) {
        SCOPED_TRACE (state);
        EXPECT_EQ (enabled ("getPhotoButton"), photoButton);
        EXPECT_EQ (enabled ("infoButton"), photoButton);
        for (const auto& name : pictureButtons)
            EXPECT_EQ (enabled (name), pictureButtonsOn) << name;
        EXPECT_EQ (layout.getToolTabs().isEnabled(), pictureButtonsOn);
        EXPECT_EQ (component().areControlsEnabled(), pictureButtonsOn);
    };

    expectState ("no photo", true, false);

    // The two panels belong to the test. The window holds them as children without owning them,
    // and they are taken out again at the end.
    juce::Component first ("first"), second ("second");
    for (auto* panel : { &first, &second })
    {
        panel->setBounds (10, 10, 20, 20);
        component().addAndMakeVisible (panel);
    }
    component().showModalPanel (&first, true);
    expectState ("no photo, modal panel", false, false);
    component().dismissModalPanel (&first);
    expectState ("no photo, modal panel closed", true, false);

    openPhoto();
    expectState ("photo", true, true);

    component().showModalPanel (&first, true);
    // Two panels are open at once, so closing one must not switch the controls on while the other
    // is still modal. The controls come back with the last one.
    component().showModalPanel (&second, true);
    expectState ("two modal panels", false, false);
    component().dismissModalPanel (&second);
    expectState ("one of two modal panels closed", false, false);
    component().dismissModalPanel (&first);
    expectState ("both modal panels closed", true, true);

    component().beginToolMode (nullptr);
    expectState ("tool mode", false, false);
    // Asking for the controls during tool mode has no effect. It takes endToolMode to bring them
    // back.
    component().enableControls();
    expectState ("tool mode, enable asked", false, false);
    component().endToolMode();
    expectState ("tool mode ended", true, true);

    component().removeChildComponent (&first);
    component().removeChildComponent (&second);
}

TEST_F (MainComponentLayout, TheColourHistoryIsWrittenOnChangeAndReadAtTheNextStart)
{
    const uint32_t picked = 0x11223344u;
    component().addColorToHistory (picked);

    // A separate object loads the history while the window is still running, which shows that the
    // colour was stored when it was added and not at shutdown.
    ColorHistoryAddon onDisk;
    ASSERT_TRUE (onDisk.loadColorHistory());
    EXPECT_EQ (onDisk.getHistoryColor (0), picked);

    // Restarts the window by hand within one test. component() then refers to the new window, so
    // the colour can only have come from storage.
    TearDown();
    SetUp();
    EXPECT_EQ (component().getHistoryColor (0), picked);
}

// Compares the four names as one list, so their order counts as well as their text. Each doubled
// backslash in the source is a single one in the path.
TEST_F (MainComponentLayout, ExchangeNamesStartAtTheirDefaultsOutsideAHost)
{
    EXPECT_EQ (component().getExchangePaths(),
               juce::StringArray ({ ".\\.NuvoImg.dat", ".\\.NuvoFlag.dat", ".\\.NuvoData.dat", ".\\.NuvoActionData.dat" }));
    EXPECT_EQ (component().getHostKind(), 0);
}
