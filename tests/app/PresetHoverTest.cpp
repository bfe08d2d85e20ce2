// The enlarged preset thumbnail shown while the real X pointer rests on a
// thumbnail of the browser. Run under xvfb-run -a.
// QUILLET_TEST_RUN_SERIAL: the pointer must not land on another test's window.
#include "app/AppSettingsKeys.h"
#include "app/PresetBrowserController.h"
#include "app/PresetImageButtonHoverOverComponent.h"
#include "tests/app/MainWindowTestSupport.h"
#include "ui/SxCallOutBox.h"

using namespace quillet::test;
namespace xpointer = quillet::test::xpointer;
namespace keys = quillet::app::settingsKeys;

namespace
{
class PresetHover : public RealPointerWindowTest
{
protected:
    PresetImageList& list() { return component().getPresetBrowser()->getBrowser().getList(); }

    /** Puts the real pointer on the thumbnail (scrolled into view first). */
    PresetImageListButton& restOn (const juce::String& name)
    {
        auto* button = list().getButtonFor (name);
        EXPECT_NE (button, nullptr) << name;
        component().getPresetBrowser()->getBrowser().getScroller().setViewPosition (juce::jmax (0, button->getX() - 40), 0);
        run (100);
        const auto centre = button->getScreenBounds().getCentre();
        // From outside the strip, so that the pointer really enters.
        xpointer::moveTo (centre.x, centre.y - 200);
        run (150);
        xpointer::moveTo (centre.x, centre.y);
        run (300);
        return *button;
    }

    int shownPreviewBoxes()
    {
        int count = 0;
        for (auto* child : component().getChildren())
            if (auto* box = dynamic_cast<SxCallOutBox*> (child))
                if (box->isVisible() && dynamic_cast<PresetImageButtonHoverOverComponent*> (&box->getContent()) != nullptr)
                    ++count;
        return count;
    }
};
} // namespace

TEST_F (PresetHover, RestingOnAThumbnailShowsItEnlargedOneAtATimeUntilItsTimerEnds)
{
    openPhoto();
    auto& dark = restOn ("18 Dark Lines");
    auto* preview = list().getHoverPreview();
    ASSERT_NE (preview, nullptr);
    EXPECT_EQ (preview->getNameLabel().getText(), "18 Dark Lines");
    EXPECT_EQ (preview->getWidth(), 300);
    EXPECT_EQ (preview->getHeight(), 300);
    EXPECT_TRUE (preview->getPicture().getImage().isValid());
    EXPECT_EQ (preview->getPicture().getBounds(), juce::Rectangle<int> (0, 22, 300, 278));
    EXPECT_EQ (shownPreviewBoxes(), 1);
    EXPECT_TRUE (dark.isTimerRunning (PresetImageListButton::hoverPreviewTimerId));

    // Another thumbnail takes its place.
    auto& first = restOn ("01 Quillet");
    ASSERT_NE (list().getHoverPreview(), nullptr);
    EXPECT_EQ (list().getHoverPreview()->getNameLabel().getText(), "01 Quillet");
    EXPECT_EQ (shownPreviewBoxes(), 1);

    // The earlier thumbnail's timer leaves the newer preview alone; its own ends it.
    dark.timerCallback (PresetImageListButton::hoverPreviewTimerId);
    EXPECT_NE (list().getHoverPreview(), nullptr);
    first.timerCallback (PresetImageListButton::hoverPreviewTimerId);
    EXPECT_EQ (list().getHoverPreview(), nullptr);
    EXPECT_EQ (shownPreviewBoxes(), 0);
}

TEST_F (PresetHover, AThumbnailUnderItsPreviewStillTakesTheClick)
{
    openPhoto();
    restOn ("18 Dark Lines");
    ASSERT_NE (list().getHoverPreview(), nullptr);
    xpointer::press();
    run (50);
    xpointer::release();
    run (300);
    for (int waited = 0; waited < 120000 && component().isRendering(); waited += 20)
        run (20);
    EXPECT_EQ (effectSetting ("strokeStyle"), "1");
}

TEST_F (PresetHover, WithTooltipsOffThereAreNoPreviews)
{
    openPhoto();
    component().getSettings()->setValue (keys::showToolTips, false);
    restOn ("18 Dark Lines");
    EXPECT_EQ (list().getHoverPreview(), nullptr);
    EXPECT_EQ (shownPreviewBoxes(), 0);
}

TEST_F (PresetHover, APreviewLetsThePointerThroughToAThumbnailUnderIt)
{
    openPhoto();
    restOn ("16 Ethereal");
    juce::Component* box = nullptr;
    for (auto* child : component().getChildren())
        if (auto* callOut = dynamic_cast<SxCallOutBox*> (child))
            if (callOut->isVisible() && dynamic_cast<PresetImageButtonHoverOverComponent*> (&callOut->getContent()) != nullptr)
                box = callOut;
    ASSERT_NE (box, nullptr);

    // The box stays where it opened while the strip below it moves (its
    // opening slide, a scroll): here another thumbnail ends up under it.
    auto* other = list().getButtonFor ("18 Dark Lines");
    ASSERT_NE (other, nullptr);
    const auto centre = other->getScreenBounds().getCentre();
    box->setBounds (box->getParentComponent()->getLocalArea (nullptr, other->getScreenBounds().expanded (40)));
    run (50);
    ASSERT_TRUE (box->getScreenBounds().contains (centre));
    EXPECT_EQ (juce::Desktop::getInstance().findComponentAt (centre), other) << "the preview took the pointer";

    xpointer::moveTo (centre.x, centre.y);
    run (300);
    ASSERT_NE (list().getHoverPreview(), nullptr);
    EXPECT_EQ (list().getHoverPreview()->getNameLabel().getText(), "18 Dark Lines");
}
