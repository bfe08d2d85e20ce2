// The tools in the real window: the tool row, choosing and leaving tools,
// Space, and a brush stroke and the ring cursor driven by the real X pointer
// (XTEST) and read back (XFixes). Run under xvfb-run -a.
// QUILLET_TEST_RUN_SERIAL: the pointer must not land on another test's window.
#include "app/GenericAppDocument.h"
#include "app/MainLayout.h"
#include "app/RenderScheduler.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/QuilletEffect.h"
#include "layers/tools/SxBrushTool.h"
#include "layers/tools/SxPanTool.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/XPointer.h"
#include "ui/SxSlider.h"
#include "ui/SxToolTabController.h"

#include <memory>

using namespace quillet::test;

namespace
{
// Adds a picture with detail and short ways to the open photo's objects. Every test opens its
// photo first: effect() and view() dereference what the component holds at that moment, so neither
// may be called before an effect and a document exist. Those that use the X pointer also check for
// it themselves, as the base class asks just for a display.
class MainWindowTools : public MainWindowTest
{
protected:
    /** A photo with edges and colour, so that strokes and photo differ. */
    void openStructuredPhoto()
    {
        const auto file = juce::File (testRootFolder()).getChildFile ("tools-photo.png");
        juce::Image pixels (juce::Image::RGB, 300, 200, true);
        {
            juce::Graphics g (pixels);
            g.setGradientFill (juce::ColourGradient (juce::Colours::darkblue, 0, 0, juce::Colours::orange, 300, 200, false));
            g.fillAll();
            g.setColour (juce::Colours::white);
            // Thirteen slanted lines, starting at x = 10, 33 and so on up to 286; the last ones
            // run off the right edge and are clipped.
            for (int x = 10; x < 300; x += 23)
                g.drawLine ((float) x, 0.0f, (float) x + 40.0f, 200.0f, 3.0f);
            g.setColour (juce::Colours::black);
            g.fillEllipse (100.0f, 60.0f, 90.0f, 70.0f);
        }
        // A file stream opens an existing file at its end, so a picture left by an earlier run
        // would stay in front of the new one.
        file.deleteFile();
        {
            // The inner block destroys the stream, which flushes its buffer, before openImage
            // reads the file.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (pixels, out));
        }
        ASSERT_TRUE (component().openImage (file, true));
        waitForRender();
    }

    // Dispatches messages in 20 ms slices instead of sleeping, so that timers and callbacks can
    // run meanwhile; after 6000 slices, about two minutes, the assertion fails. It returns at once
    // when nothing is rendering, so the render must already have started.
    void waitForRender()
    {
        for (int waited = 0; waited < 120000 && component().isRendering(); waited += 20)
            run (20);
        ASSERT_FALSE (component().isRendering());
    }

    QuilletEffect& effect() { return *dynamic_cast<QuilletEffect*> (component().getCurrentEffect()); }
    GenericAppDocument& view() { return *component().getDocument(); }

    // Reads the names from the tool buttons in the order the tabs give them; comparing string
    // arrays is sensitive to order, so the tests check the sequence too.
    juce::StringArray shownToolNames()
    {
        juce::StringArray names;
        for (auto* tool : component().getLayout()->getToolTabs().getShownTools())
            names.add (tool->getToolButton().getName());
        return names;
    }

    /** Where a point of the view is on the screen. */
    juce::Point<int> onScreen (juce::Point<int> viewPoint) { return view().localPointToGlobal (viewPoint); }

    void setBrushSize (int size)
    {
        effect().setBrushSize (size);
        // Comes after the new size is set on the effect, so that the refresh works from the new
        // value.
        effect().updateControls();
    }
};
} // namespace

TEST_F (MainWindowTools, APhotoShowsThePanToolThenBothBrushesWithBrushOffCurrent)
{
    openStructuredPhoto();
    EXPECT_EQ (shownToolNames(), (juce::StringArray { "panTool", "brushOnTool", "brushOffTool" }));
    ASSERT_NE (component().getCurrentTool(), nullptr);
    EXPECT_EQ (component().getCurrentTool()->getName(), "brushOffTool");
    // The component and the view are asked separately, so a tool change that reached just one of
    // them fails here.
    EXPECT_EQ (view().getCurrentTool(), component().getCurrentTool());
    ASSERT_NE (component().getPanTool(), nullptr);
    EXPECT_EQ (component().getPanTool()->getTooltip(), "Move your image within the app (spacebar)");
    EXPECT_EQ (effect().getDefaultTool(), component().getPanTool());
}

TEST_F (MainWindowTools, ClickingTheActiveToolsButtonLeavesNoToolAndTheNormalCursor)
{
    if (! xpointer::available())
        GTEST_SKIP() << "no XTEST or XFixes on this display";
    openStructuredPhoto();
    // A real click goes to whichever window is on top at that screen point.
    bringWindowToFront();
    auto* brushOff = effect().getBrushOffTool();
    ASSERT_TRUE (brushOff->isActive());

    clickAt (brushOff->getScreenBounds().getCentre());
    // Null is the state with no tool chosen: the click switched the active tool off without
    // putting another in its place.
    EXPECT_EQ (component().getCurrentTool(), nullptr);
    EXPECT_FALSE (brushOff->isActive());
    EXPECT_EQ (view().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // A click on the pan tool's button makes it current.
    clickAt (component().getPanTool()->getScreenBounds().getCentre());
    EXPECT_EQ (component().getCurrentTool(), component().getPanTool());
}

TEST_F (MainWindowTools, ARealDragChangesTheResultOnlyWhereItStamped)
{
    if (! xpointer::available())
        GTEST_SKIP() << "no XTEST or XFixes on this display";
    openStructuredPhoto();
    bringWindowToFront();
    setBrushSize (20);
    auto* brushOff = effect().getBrushOffTool();
    ASSERT_EQ (component().getCurrentTool(), brushOff);

    const auto* result = component().getRenderScheduler().getPreviewResult();
    ASSERT_NE (result, nullptr);
    // Holds the picture as it was before the stroke, for the pixel comparison below.
    const SxImageRgbaBytes before (*result);

    // A stroke across the middle of the picture.
    const auto picture = view().getImageRectangle();
    // Fractions of the drawn picture keep the stroke inside it at any zoom: in a picture drawn 600
    // wide, it runs from 180 to 360 pixels from the left edge, at half the height.
    const auto from = onScreen (picture.getRelativePoint (0.3f, 0.5f).toInt());
    const auto to = onScreen (picture.getRelativePoint (0.6f, 0.5f).toInt());
    xpointer::moveTo (from.x, from.y);
    run (100);
    xpointer::press();
    run (50);
    for (int step = 1; step <= 10; ++step)
    {
        // Multiplying before dividing makes the tenth step land exactly on the end point. For a
        // distance of 95, step 3 gives 28 and step 10 gives 95; dividing first would stop at 90.
        xpointer::moveTo (from.x + (to.x - from.x) * step / 10, from.y);
        run (30);
    }
    xpointer::release();
    // Gives the release time to be handled before the wait below, which would return immediately
    // if no render had begun yet.
    run (200);
    waitForRender();

    const auto region = brushOff->getDragRegion();
    ASSERT_FALSE (region.isUnset());
    // Fetched again, because the render after the stroke may have put another image in place of
    // the earlier one.
    result = component().getRenderScheduler().getPreviewResult();
    ASSERT_NE (result, nullptr);
    // The loops index both images with the earlier one's size.
    ASSERT_EQ (result->width, before.width);

    size_t changedInside = 0, changedOutside = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
        {
            // A pixel takes four bytes, so x = 10 starts at byte 40; a difference in any channel
            // counts.
            const bool differs = std::memcmp (before.getLine (y) + x * 4, result->getLine (y) + x * 4, 4) != 0;
            // The edges are cut to whole pixels and the right and bottom ones widened by one, so
            // that partly covered pixels count as inside. With left 89.6 and right 190.4, columns
            // 89 to 191 are inside.
            const bool inside = x >= (int) region.left && x <= (int) region.right + 1 && y >= (int) region.top && y <= (int) region.bottom + 1;
            (inside ? changedInside : changedOutside) += differs ? 1 : 0;
        }
    EXPECT_GT (changedInside, 100u) << "the colour photo shows through the stroke";
    EXPECT_EQ (changedOutside, 0u) << "nothing changes outside the stamped region";

    // What the view shows follows the result.
    const auto& shown = view().getDisplayImage();
    // The stroke is horizontal, so the middle of its region lies on it. The same coordinates serve
    // for the result and the displayed image.
    const int cx = (int) ((region.left + region.right) / 2), cy = (int) ((region.top + region.bottom) / 2);
    const auto* px = result->getLine (cy) + cx * 4;
    const auto colour = shown.getPixelAt (cx, cy);
    // Red is the second of the four bytes, hence index 1.
    EXPECT_NEAR (colour.getRed(), px[1], 2);
}

TEST_F (MainWindowTools, TheRingCursorIsHalfTheRingImageWithItsHotSpotNearTheCentre)
{
    if (! xpointer::available())
        GTEST_SKIP() << "no XTEST or XFixes on this display";
    openStructuredPhoto();
    // The fit that follows an opening must not undo the zoom below.
    for (int waited = 0; waited < 5000 && component().isTimerRunning (GenericAppComponent::fitAfterOpenTimerId); waited += 20)
        run (20);
    bringWindowToFront();
    setBrushSize (40);
    view().setZoom (false, 1.0f);
    run (50);
    ASSERT_FLOAT_EQ (view().getZoom(), 1.0f);
    EXPECT_EQ (effect().getBrushOffTool()->getRingPixels(), 68);

    // Worked out after the zoom is set, since zooming changes where the picture lies in the view.
    const auto inside = onScreen (view().getImageRectangle().getCentre().toInt());
    xpointer::moveTo (inside.x, inside.y);
    run (300);
    const auto cursor = xpointer::currentCursor();
    ASSERT_TRUE (cursor.valid);
    // Half of the 68 ring pixels checked above; the hot spot is then expected at half of 34, which
    // is 17, give or take 2.
    EXPECT_EQ (cursor.width, 34);
    EXPECT_EQ (cursor.height, 34);
    EXPECT_NEAR (cursor.hotX, 17, 2);
    EXPECT_NEAR (cursor.hotY, 17, 2);
}

TEST_F (MainWindowTools, SpaceHoldsThePanToolAndForgetsADeletedTool)
{
    openStructuredPhoto();
    auto* brushOff = effect().getBrushOffTool();
    ASSERT_EQ (component().getCurrentTool(), brushOff);

    // The key handlers are called directly, so this test needs neither the keyboard focus nor the
    // X pointer.
    EXPECT_TRUE (component().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (component().getCurrentTool(), component().getPanTool());
    component().spaceReleased();
    EXPECT_EQ (component().getCurrentTool(), brushOff);

    // The remembered tool goes while Space is held: nothing dangles.
    component().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
    // From here on brushOff may point to a deleted tool and must not be dereferenced; the last
    // check merely compares its address with those in the list.
    effect().destroyControls();
    component().spaceReleased();
    // With no remembered tool to go back to, releasing Space leaves the pan tool current.
    EXPECT_EQ (component().getCurrentTool(), component().getPanTool());
    EXPECT_FALSE (component().getLayout()->getToolTabs().getShownTools().contains (brushOff));
}

TEST_F (MainWindowTools, BracketKeysAndSlidersKeepBothPanelsInStep)
{
    openStructuredPhoto();
    // A known start for the steps below: one press of ] adds 20 and gives 140, one press of [
    // returns to 120. Both tools are read after the first press, although just one of them is
    // current.
    setBrushSize (120);
    auto* on = effect().getBrushOnTool();
    auto* off = effect().getBrushOffTool();
    EXPECT_TRUE (component().keyPressed (juce::KeyPress (']')));
    EXPECT_EQ (on->getBrushSize(), 140.0f);
    EXPECT_EQ (off->getBrushSize(), 140.0f);
    EXPECT_TRUE (component().keyPressed (juce::KeyPress ('[')));
    EXPECT_EQ (off->getBrushSize(), 120.0f);

    component().keyPressed (juce::KeyPress ('b'));
    EXPECT_EQ (component().getCurrentTool(), on);
    component().keyPressed (juce::KeyPress ('e'));
    EXPECT_EQ (component().getCurrentTool(), off);
}
