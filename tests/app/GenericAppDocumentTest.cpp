// The picture view: zoom and pan as the user drives them, the repainted
// rectangles, the animation on an injected clock, resizing, what is painted
// under transparency, and who receives the mouse.
#include "app/GenericAppDocument.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/tools/SxTool.h"
#include "tests/ui/ModalPieceTestSupport.h"
#include "ui/GenericAppDocumentMouseInterceptCallback.h"
#include "ui/PreferenceKeys.h"

#include <gtest/gtest.h>

namespace
{
using namespace quillet::test;

// Drives a GenericAppDocument of 1000 x 600 showing a 3000 x 2000 picture, without opening a
// window: tests call its zoom, pan and mouse methods directly and read back zoom, pan, rectangles
// or a painted snapshot. A picture point appears at point * zoom + pan, and most expected numbers
// follow from that. Time comes from a clock the test sets, so animation and label fading need no
// waiting. Tools, intercepts, settings and overlays that a test lends to the view are detached
// before they go away.
class GenericAppDocumentTest : public GuiTest
{
protected:
    GenericAppDocumentTest()
    {
        view.setSize (1000, 600);
        picture = new SxImageRgbaBytes (3000, 2000); // transparent black
        view.setImage (picture);
    }
    ~GenericAppDocumentTest() override
    {
        // The view is a member and outlives this body, so it must let go of the picture before the
        // fixture drops its own reference.
        view.setImage (nullptr);
        picture->release();
    }

    GenericAppDocument view;
    SxImageRgbaBytes* picture = nullptr;
};

// Counts what reaches the tool, so a test can tell a delivered event from one that was withheld.
struct RecordingTool : public SxTool
{
    RecordingTool() : SxTool ("recordingTool", {}, {}, {}) {}
    void viewMouseDown (const juce::MouseEvent&) override { ++downs; }
    void viewMouseUp (const juce::MouseEvent&) override { ++ups; }
    void viewChanged() override { ++changes; }
    int downs = 0, ups = 0, changes = 0;
};

struct RecordingIntercept : public GenericAppDocumentMouseInterceptCallback
{
    void documentMouseDown (const juce::MouseEvent&) override { ++downs; }
    int downs = 0;
};
} // namespace

TEST_F (GenericAppDocumentTest, FitCentresAndSetZoomKeepsTheCentreAndFortyFivePixels)
{
    // Fitting takes 95 % of the tighter ratio: min (1000 / 3000, 600 / 2000) * 0.95 = 0.285. The
    // picture is then 855 x 570 on screen, which leaves a pan of (72.5, 15).
    view.fit (false);
    EXPECT_FLOAT_EQ (view.getZoom(), 0.285f);
    EXPECT_FLOAT_EQ (view.getPan().x, (1000.0f - 3000.0f * 0.285f) / 2.0f);

    // On a level and between levels: snapped to the level at or above.
    for (auto [requested, expected] : { std::pair<float, float> { 1.0f, 1.0f }, { 0.3f, 0.5f }, { 3.0f, 4.0f } })
    {
        view.fit (false);
        // Inverts the view's mapping to find the picture point under the view's middle, here
        // (1500, 1000). Zooming to 1 must then give a pan of (500 - 1500, 300 - 1000) = (-1000,
        // -700).
        const auto centreOnPicture = (juce::Point<float> (500, 300) - view.getPan()) / view.getZoom();
        view.setZoom (false, requested);
        EXPECT_FLOAT_EQ (view.getZoom(), expected);
        const auto after = (juce::Point<float> (500, 300) - view.getPan()) / view.getZoom();
        EXPECT_NEAR (after.x, centreOnPicture.x, 0.01f);
        EXPECT_NEAR (after.y, centreOnPicture.y, 0.01f);
    }

    // The loop left the zoom at 4, so the picture is 12000 x 8000 on screen. However far it is
    // pushed, 45 pixels stay in view: the pan stops at (955, 555) one way and at (-11955, -7955)
    // the other.
    view.panBy ({ 100000.0f, 100000.0f });
    EXPECT_EQ (view.getPan(), juce::Point<float> (1000 - 45, 600 - 45));
    view.panBy ({ -100000.0f, -100000.0f });
    EXPECT_EQ (view.getPan(), juce::Point<float> (45 - 3000 * view.getZoom(), 45 - 2000 * view.getZoom()));
}

TEST_F (GenericAppDocumentTest, TheZoomButtonsClimbTheLadder)
{
    view.actualSize();
    // These buttons don't belong to the view, so it has to recognise them by name and not by
    // address.
    juce::TextButton in ("zoomInButton"), out ("zoomOutButton");
    in.setName ("zoomInButton");
    out.setName ("zoomOutButton");
    // The repeated 8 is the ladder's top, where another click changes nothing. The way down passes
    // 1 and goes on to 0.75.
    for (float expected : { 2.0f, 4.0f, 8.0f, 8.0f })
    {
        view.buttonClicked (&in);
        EXPECT_FLOAT_EQ (view.getZoom(), expected);
    }
    for (float expected : { 4.0f, 2.0f, 1.0f, 0.75f })
    {
        view.buttonClicked (&out);
        EXPECT_FLOAT_EQ (view.getZoom(), expected);
    }
}

TEST_F (GenericAppDocumentTest, UpdateRegionRepaintsWhereThePixelsLie)
{
    // The right edge 1009.5 is inclusive, so the area ends at 1010.5; less the 1000 of the pan
    // that is 10.5, rounded up to 11. The bottom is 719 + 1 - 700 = 20.
    view.actualSize(); // zoom 1, pan (-1000, -700)
    // Left and top floored, right and bottom (inclusive) ceiled one past.
    EXPECT_EQ (view.screenRectangleOf (InclusiveRect { 1000.0f, 700.0f, 1009.5f, 719.0f }),
               juce::Rectangle<int> (0, 0, 11, 20));
    // Columns 10 to 19 are ten pixels, hence 20 on screen at zoom 2. Leaving out the inclusive
    // last pixel would give 18 and leave a stale strip.
    view.setZoom (false, 2.0f);
    const auto pan = view.getPan();
    EXPECT_EQ (view.screenRectangleOf (InclusiveRect { 10.0f, 20.0f, 19.0f, 29.0f }),
               juce::Rectangle<float> (10 * 2 + pan.x, 20 * 2 + pan.y, 20, 20).getSmallestIntegerContainer());
}

TEST_F (GenericAppDocumentTest, AnimatedFitEasesOverFourHundredMillisecondsOnTheInjectedClock)
{
    double clock = 1000.0;
    // The clock is captured by reference, so adding to the variable is all it takes to move time
    // for the view.
    view.setClock ([&clock] { return clock; });
    view.actualSize();
    view.fit (true);
    EXPECT_TRUE (view.isAnimating());

    view.animationTick(); // the first tick takes the start time
    EXPECT_FLOAT_EQ (view.getZoom(), 1.0f);
    clock += 200.0;
    view.animationTick();
    // Half of the 400 ms has passed, and the easing is sin (progress * pi / 2), about 0.707 here.
    // The zoom is therefore near 0.494, already past the midpoint of 0.6425.
    EXPECT_NEAR (view.getZoom(), 1.0f + (0.285f - 1.0f) * std::sin (juce::MathConstants<float>::pi / 4.0f), 1e-5f);
    // 500 ms have passed in total. Without the cap the sine would be falling again, and the zoom
    // would end near 0.34 instead of on the target.
    clock += 300.0; // past the end: capped
    view.animationTick();
    EXPECT_FLOAT_EQ (view.getZoom(), 0.285f);
    EXPECT_FALSE (view.isAnimating());
}

TEST_F (GenericAppDocumentTest, ResizingKeepsThePictureCentredUnlessItIsFitted)
{
    // Choosing a zoom ends the fitted state, so growing by 200 x 100 keeps the scale and moves the
    // pan by half of that.
    view.setZoom (false, 1.0f);
    const auto before = view.getPan();
    view.setSize (1200, 700);
    EXPECT_EQ (view.getPan(), before + juce::Point<float> (100, 50));

    view.fit (false);
    // The height decides now: 0.95 * 500 / 2000 = 0.2375, against 0.2533 for the width.
    view.setSize (800, 500);
    EXPECT_FLOAT_EQ (view.getZoom(), juce::jmin (0.95f * 800 / 3000, 0.95f * 500 / 2000)) << "a fitted picture stays fitted";
}

TEST_F (GenericAppDocumentTest, TransparencyShowsGreyAndCheckerboardAndTheUserColourOverThem)
{
    view.fit (false);
    // The snapshot paints the component into an image. A fitted picture is centred, so (500, 300)
    // lies well inside it and not on the surround.
    auto centre = [this] {
        const auto image = view.createComponentSnapshot (view.getLocalBounds());
        return image.getPixelAt (500, 300);
    };
    const auto plain = centre();
    EXPECT_NEAR (plain.getRed(), plain.getBlue(), 1) << "grey";
    EXPECT_GT (plain.getRed(), 100);

    juce::PropertiesFile::Options options;
    options.applicationName = "document-view-test";
    options.folderName = juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();
    juce::PropertiesFile settings (options);
    namespace keys = quillet::ui::preferenceKeys;
    settings.setValue (keys::backgroundRed, 400); // clamped to 255
    settings.setValue (keys::backgroundGreen, 0);
    settings.setValue (keys::backgroundBlue, 0);
    // Full alpha makes the user colour hide the grey completely; a lower one would let the
    // checkerboard through and blur the exact values expected below.
    settings.setValue (keys::backgroundAlpha, 255);
    view.setSettings (&settings);
    const auto red = centre();
    EXPECT_EQ (red.getRed(), 255);
    EXPECT_EQ (red.getGreen(), 0);
    // The settings are local and die before the view, which must not keep a pointer to them.
    view.setSettings (nullptr);
}

TEST_F (GenericAppDocumentTest, AnOpaquePictureShowsOverTheTransparentDefaultBackground)
{
    // The default user colour has alpha 0; the picture must not take its opacity.
    for (int y = 0; y < picture->height; ++y)
    {
        uint8_t* p = picture->getLine (y);
        for (int x = 0; x < picture->width; ++x, p += 4)
        {
            // Bytes lie in the order alpha, red, green, blue, as the expected colours below
            // confirm.
            p[0] = 255;
            p[1] = 10;
            p[2] = 200;
            p[3] = 30;
        }
    }
    // The pixels were written in place after the constructor had handed the picture over, so it is
    // set again to let the view take in the new content.
    view.setImage (picture);
    view.fit (false);
    const auto shown = view.createComponentSnapshot (view.getLocalBounds()).getPixelAt (500, 300);
    EXPECT_NEAR (shown.getRed(), 10, 2);
    EXPECT_NEAR (shown.getGreen(), 200, 2);
    EXPECT_NEAR (shown.getBlue(), 30, 2);
}

TEST_F (GenericAppDocumentTest, TheInterceptTakesTheMouseAndTheToolGetsNothing)
{
    RecordingTool tool;
    tool.setActive (true);
    view.setCurrentTool (&tool);
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10, 10 }, {}, 1.0f, 0, 0, 0, 0,
                                         &view, &view, juce::Time::getCurrentTime(), { 10, 10 },
                                         juce::Time::getCurrentTime(), 1, false);
    view.mouseDown (event);
    EXPECT_EQ (tool.downs, 1);
    // A press and its release must balance, or the view would go on believing that a pointer is
    // down.
    EXPECT_EQ (view.getNumActivePointers(), 1);
    view.mouseUp (event);
    EXPECT_EQ (tool.ups, 1);
    EXPECT_EQ (view.getNumActivePointers(), 0);

    RecordingIntercept intercept;
    // While an intercept is set it receives the press instead of the tool, whose count therefore
    // stays at the 1 from before.
    view.setMouseIntercept (&intercept);
    view.mouseDown (event);
    EXPECT_EQ (intercept.downs, 1);
    EXPECT_EQ (tool.downs, 1) << "the tool got a click the eyedropper took";
    view.setMouseIntercept (nullptr);

    // Earlier steps may have notified the tool as well, so the zoom is measured against the count
    // reached so far.
    const int changes = tool.changes;
    view.zoomIn();
    EXPECT_EQ (tool.changes, changes + 1);
    // The tool is a local object, so the view has to forget it before the test returns.
    view.setCurrentTool (nullptr);
}

TEST_F (GenericAppDocumentTest, OverlayCFollowsItsSourceAtThePicturesSize)
{
    // The overlay is kept at the picture's size, so each source pixel covers a block of 10 x 10 in
    // it.
    auto* source = new SxImageRgbaBytes (300, 200); // a tenth of the picture
    view.setOverlayC (source);
    ASSERT_TRUE (view.getOverlayCImage().isValid());
    EXPECT_EQ (view.getOverlayCImage().getBounds(), juce::Rectangle<int> (0, 0, 3000, 2000));
    EXPECT_EQ (view.getOverlayCImage().getPixelAt (1500, 1000).getAlpha(), 0);

    // The source changes in a corner: only that region is brought up to date.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            source->setPixel (0xFF0000FFu, x, y); // opaque (alpha in the low byte of the word)
    // The inclusive region 0 to 9 covers overlay pixels 0 to 99. Pixel (50, 50) is inside and
    // turns opaque, while (1500, 1000) comes from source pixel (150, 100) and stays clear.
    view.setOverlayC (source, InclusiveRect { 0.0f, 0.0f, 9.0f, 9.0f });
    EXPECT_GT (view.getOverlayCImage().getPixelAt (50, 50).getAlpha(), 200);
    EXPECT_EQ (view.getOverlayCImage().getPixelAt (1500, 1000).getAlpha(), 0);

    // Dropping the overlay comes before the release below, since the view was given the source
    // itself.
    view.setOverlayC (nullptr);
    EXPECT_FALSE (view.getOverlayCImage().isValid());
    source->release();
}

TEST_F (GenericAppDocumentTest, TheWheelZoomsAroundThePointerAlongTheLadderAndShiftWheelPans)
{
    double clock = 0.0;
    view.setClock ([&clock] { return clock; });
    view.fit (false);
    // Deliberately away from the view's middle: zooming around the centre would pass with a
    // centred pointer but moves the photo point here.
    const juce::Point<float> pointer (700.0f, 150.0f);
    const auto underPointer = [&] { return (pointer - view.getPan()) / view.getZoom(); };
    const auto photoPoint = underPointer();

    auto wheel = [&] (float deltaY, juce::ModifierKeys mods)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), pointer, mods, 1.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &view, &view, juce::Time::getCurrentTime(), pointer,
                                      juce::Time::getCurrentTime(), 1, false);
        view.mouseWheelMove (event, details);
    };

    // Up the ladder from the fitted 0.285, the photo point staying put; plain
    // wheel and Ctrl + wheel alike.
    for (auto [mods, expected] : { std::pair<juce::ModifierKeys, float> { {}, 0.5f },
                                   { juce::ModifierKeys::ctrlModifier, 0.75f }, { {}, 1.0f } })
    {
        // A delta of 0.25 is one full step, so each turn climbs exactly one level.
        wheel (0.25f, mods);
        EXPECT_FLOAT_EQ (view.getZoom(), expected);
        EXPECT_NEAR (underPointer().x, photoPoint.x, 0.01f);
        EXPECT_NEAR (underPointer().y, photoPoint.y, 0.01f);
    }
    // A small touchpad step waits until it adds up to one.
    wheel (0.05f, {});
    EXPECT_FLOAT_EQ (view.getZoom(), 1.0f);
    // Enough for one level down but not for two, whether or not the 0.05 still waiting is counted
    // against it.
    wheel (-0.3f, {});
    EXPECT_FLOAT_EQ (view.getZoom(), 0.75f);
    EXPECT_EQ (view.getZoomLabelText(), "75 %");
    EXPECT_FLOAT_EQ (view.getZoomLabelOpacity(), 1.0f);
    // Moves time past both the shown and the fading period, after which nothing of the label may
    // remain.
    clock += GenericAppDocument::zoomLabelShownMs + GenericAppDocument::zoomLabelFadeMs;
    EXPECT_FLOAT_EQ (view.getZoomLabelOpacity(), 0.0f);

    // Shift + wheel pans and keeps the zoom.
    const auto before = view.getPan();
    // Shift turns the vertical wheel delta into a sideways pan. Even 0.1, too little for a zoom
    // step, moves the picture at once.
    wheel (-0.1f, juce::ModifierKeys::shiftModifier);
    EXPECT_FLOAT_EQ (view.getZoom(), 0.75f);
    EXPECT_FLOAT_EQ (view.getPan().x, before.x - 0.1f * GenericAppDocument::wheelPanPixels);
    EXPECT_FLOAT_EQ (view.getPan().y, before.y);

    // The ladder's top is its limit.
    for (int i = 0; i < 8; ++i)
        wheel (1.0f, {});
    // From 0.75 four steps reach 8, so the remaining turns push against the limit.
    EXPECT_FLOAT_EQ (view.getZoom(), 8.0f);
}
