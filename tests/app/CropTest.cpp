// Cropping in the real window: the crop button opens the panel at it, the
// panel is used with the real X pointer and the window's key dispatch, and
// Apply, Escape and clicks outside are checked on the document. Run under
// xvfb-run -a.
// QUILLET_TEST_RUN_SERIAL: the pointer must not land on another test's window.
#include "app/CropFlow.h"
#include "app/MainLayout.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/crop/CropController.h"
#include "tests/app/MainWindowTestSupport.h"
#include "ui/SxCallOutBox.h"
#include "ui/SxScrollingSegmentController.h"
#include "ui/SxSegmentButton.h"

#include <cmath>

using namespace quillet::test;
namespace xpointer = quillet::test::xpointer;

namespace
{
/** A photo whose pixel (x, y) is red x, green y, blue 128 (mod 256), so a
    cropped picture tells where it was taken from. */
juce::File writeGradientPhoto (const juce::String& name, int width, int height)
{
    const auto file = juce::File (testRootFolder()).getChildFile (name);
    juce::Image pixels (juce::Image::RGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixelAt (x, y, juce::Colour ((juce::uint8) (x & 255), (juce::uint8) (y & 255), (juce::uint8) 128));
    // A juce::FileOutputStream opens an existing file at its end, so a picture left by an earlier
    // run would stay in front of the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (pixels, out);
    return file;
}

uint32_t gradientWord (int x, int y)
{
    // Red sits in bits 8 to 15, green in 16 to 23, blue in 24 to 31 and an opaque alpha in the
    // lowest byte. Pixel (25, 20) is 0x801419FF.
    return 128u << 24 | (uint32_t) (y & 255) << 16 | (uint32_t) (x & 255) << 8 | 0xFFu;
}

// Drives one crop from button to result. The helpers fetch the panel from the flow on each call
// instead of keeping a pointer, because the panel goes away when a crop is applied or dismissed.
class CropWindow : public RealPointerWindowTest
{
protected:
    void openGradient (int width, int height, const juce::String& name = "crop-gradient.png")
    {
        ASSERT_TRUE (component().openImage (writeGradientPhoto (name, width, height), false));
        waitForPreview();
    }

    quillet::app::CropFlow& flow() { return component().getCropFlow(); }
    CropController* panel() { return flow().getPanel(); }

    void clickOn (juce::Component& target)
    {
        clickAt (target.getScreenBounds().getCentre());
        run (100);
    }

    /** The crop button, clicked as a user would; true when the panel opened. */
    bool clickCropButton()
    {
        // A false result also covers a button that was clicked but opened no panel, which the test
        // with a damaged copy relies on.
        auto* button = component().getLayout()->getCropButton();
        if (button == nullptr)
            return false;
        clickOn (*button);
        return panel() != nullptr;
    }

    /** A press, ten steps and a release with the real pointer. */
    void dragOnScreen (juce::Point<int> from, juce::Point<int> to)
    {
        xpointer::moveTo (from.x, from.y);
        run (100);
        xpointer::press();
        run (50);
        for (int step = 1; step <= 10; ++step)
        {
            // Multiplying before dividing makes step 10 land exactly on the target, whatever the
            // distance. The steps between are cut to whole pixels: a drag by 25 passes 2, 5, 7, 10
            // and so on.
            xpointer::moveTo (from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
            run (30);
        }
        xpointer::release();
        run (200);
    }

    juce::Point<int> onScreen (juce::Point<float> insidePoint)
    {
        // The pointer can only stand on whole pixels, so a drag starts and ends up to half a pixel
        // off the rectangle's real edge. The checks on dragged distances allow about one pixel for
        // this.
        return panel()->getInside().localPointToGlobal (insidePoint.roundToInt());
    }

    InclusiveRect currentCrop()
    {
        // getCrop() returns the rectangle and hands out the mode through its argument. The
        // rectangle is in fractions of the photo, 0 to 1. The start value -1 is neither Custom (0)
        // nor Square (1), so a mode that was not filled in shows up in currentMode().
        int mode = -1;
        return panel()->getCrop (mode);
    }

    int currentMode()
    {
        int mode = -1;
        panel()->getCrop (mode);
        return mode;
    }

    /** Lets the panel, its box and any posted message go. */
    void settle() { run (300); }

    void expectWorkingIsGradientFrom (int x0, int y0, int width, int height)
    {
        const auto* working = component().getWorkingImage();
        ASSERT_NE (working, nullptr);
        ASSERT_EQ (working->width, width);
        ASSERT_EQ (working->height, height);
        // The corners fix both the offset and the extent, and the fifth point samples the
        // interior. For a 50 x 40 crop from (25, 20), the last corner (49, 39) must hold the
        // photo's pixel (74, 59). Offsets that differ by a multiple of 256 would look alike, so
        // callers keep to small photos.
        for (const auto p : { juce::Point<int> (0, 0), { width - 1, 0 }, { 0, height - 1 }, { width - 1, height - 1 },
                              { width / 2, height / 3 } })
            EXPECT_EQ (working->getPixel (p.x, p.y), gradientWord (x0 + p.x, y0 + p.y)) << p.x << ", " << p.y;
    }
};
} // namespace

// One panel stays open throughout, and each stage starts from the state the previous one left.
// Inserting a stage therefore changes the starting rectangle of those after it unless they set
// their own.
TEST_F (CropWindow, TheFirstCropShowsTheWholePhotoInCustomAndTheHandlesMoveIt)
{
    openGradient (300, 200);
    ASSERT_TRUE (clickCropButton());
    ASSERT_NE (flow().getBox(), nullptr);
    EXPECT_TRUE (flow().getBox()->isShowing());
    // The panel is square although the photo is 3:2.
    EXPECT_EQ (panel()->getWidth(), panel()->getHeight());
    ASSERT_NE (flow().getCropSource(), nullptr);
    EXPECT_EQ (flow().getCropSource()->width, 300);

    auto crop = currentCrop();
    EXPECT_NEAR (crop.left, 0.0f, 1.0e-4f);
    EXPECT_NEAR (crop.top, 0.0f, 1.0e-4f);
    EXPECT_NEAR (crop.right, 1.0f, 1.0e-4f);
    EXPECT_NEAR (crop.bottom, 1.0f, 1.0e-4f);
    EXPECT_EQ (currentMode(), 0);

    // The bottom-right handle dragged far past the top-left corner stops
    // 20 pixels short of it.
    const auto rect = panel()->getInside().getCropRect();
    dragOnScreen (onScreen ({ rect.right, rect.bottom }), onScreen ({ rect.left - 40.0f, rect.top - 40.0f }));
    auto dragged = panel()->getInside().getCropRect();
    EXPECT_NEAR (dragged.right - dragged.left, 20.0f, 1.01f);
    EXPECT_NEAR (dragged.bottom - dragged.top, 20.0f, 1.01f);
    // The left edge must not move: the dragged corner stops, it does not push the opposite one or
    // swap places with it.
    EXPECT_NEAR (dragged.left, rect.left, 1.0e-3f);

    // Moved against the left edge it stops there, keeping its size.
    const auto image = panel()->getInside().getImageRect();
    // The last drag left a tiny rectangle in the top-left corner. This one has room on every side,
    // so the move that follows is stopped by the photo's edge alone.
    panel()->getInside().setNormalisedRect ({ 0.3f, 0.3f, 0.6f, 0.6f });
    const auto start = panel()->getInside().getCropRect();
    const juce::Point<float> centre ((start.left + start.right) / 2.0f, (start.top + start.bottom) / 2.0f);
    // The target lies far outside on x but only 10 pixels lower on y. The checks below thus show
    // that being stopped on one axis does not hold up the other.
    dragOnScreen (onScreen (centre), onScreen ({ image.left - 300.0f, centre.y + 10.0f }));
    const auto moved = panel()->getInside().getCropRect();
    EXPECT_NEAR (moved.left, image.left, 1.0e-3f);
    EXPECT_NEAR (moved.right - moved.left, start.right - start.left, 1.0e-3f);
    EXPECT_NEAR (moved.top, start.top + 10.0f, 1.01f);
    EXPECT_NEAR (moved.bottom - moved.top, start.bottom - start.top, 1.0e-3f);

    // Square: a centred square of 80 % of the height.
    auto* square = panel()->getSegmentBar().getSegment (1);
    ASSERT_NE (square, nullptr);
    clickOn (*square);
    EXPECT_EQ (currentMode(), 1);
    // 80 % of 200 rows is 160, so the square spans columns 70 to 230 and rows 20 to 180. In
    // fractions that is about 0.233 to 0.767 across but 0.1 to 0.9 down, which is why the check is
    // made in source pixels.
    const auto pixels = quillet::crop::sourcePixels (300, 200, currentCrop());
    EXPECT_NEAR (pixels.getWidth(), 160, 1);
    EXPECT_NEAR (pixels.getHeight(), 160, 1);
    EXPECT_NEAR (pixels.getCentreX(), 150, 1);
    EXPECT_NEAR (pixels.getCentreY(), 100, 1);

    // In Square a corner drag keeps both sides equal: the smaller extent wins.
    const auto squareRect = panel()->getInside().getCropRect();
    // The pointer asks for 30 less in width and 70 less in height. The height gives the smaller
    // side, so both sides must end 70 shorter.
    dragOnScreen (onScreen ({ squareRect.right, squareRect.bottom }), onScreen ({ squareRect.right - 30.0f, squareRect.bottom - 70.0f }));
    const auto afterSquareDrag = panel()->getInside().getCropRect();
    EXPECT_NEAR (afterSquareDrag.right - afterSquareDrag.left, afterSquareDrag.bottom - afterSquareDrag.top, 1.0e-3f);
    EXPECT_NEAR (afterSquareDrag.bottom - afterSquareDrag.top, squareRect.bottom - squareRect.top - 70.0f, 1.01f);
}

TEST_F (CropWindow, ApplyMakesTheChosenPartAFreshDocumentAndTheNextCropStartsFromTheOriginal)
{
    openGradient (100, 80);
    changeEffectSetting ("contrast", "0.2");
    waitForPreview();
    // The history has to be past its start here, or the check for index 0 after Apply would prove
    // nothing.
    ASSERT_GT (component().getUndoStore().index, 0);

    ASSERT_TRUE (clickCropButton());
    panel()->getInside().setNormalisedRect ({ 0.25f, 0.25f, 0.75f, 0.75f });
    clickOn (panel()->getApplyButton());
    settle();
    EXPECT_EQ (panel(), nullptr);
    EXPECT_EQ (flow().getCropSource(), nullptr);
    // 0.25 of 100 x 80 is column 25 and row 20, and half of each side is 50 x 40. The pixels must
    // be those of the plain photo, without the contrast change made above.
    expectWorkingIsGradientFrom (25, 20, 50, 40);
    EXPECT_EQ (component().getUndoStore().index, 0);
    EXPECT_EQ (flow().getRememberedMode(), 0);

    // The view shows the cropped picture once it has rendered.
    waitForPreview();
    ASSERT_NE (component().getCurrentResult(), nullptr);
    // (previews are made at the preview size, keeping the aspect)
    const auto* result = component().getCurrentResult();
    EXPECT_NEAR ((double) result->width / result->height, 50.0 / 40.0, 0.01);
    EXPECT_TRUE (component().areControlsEnabled());

    // Cropping again shows the whole unedited photo with the last rectangle.
    ASSERT_TRUE (clickCropButton());
    ASSERT_NE (flow().getCropSource(), nullptr);
    EXPECT_EQ (flow().getCropSource()->width, 100);
    EXPECT_EQ (flow().getCropSource()->height, 80);
    const auto again = currentCrop();
    // The rectangle was 0.25 to 0.75. The tolerance of 0.02 is two columns of this photo.
    EXPECT_NEAR (again.left, 0.25f, 0.02f);
    EXPECT_NEAR (again.right, 0.75f, 0.02f);
    EXPECT_NEAR (again.bottom, 0.75f, 0.02f);

    // Applying that widens nothing: it is taken from the original again.
    clickOn (panel()->getApplyButton());
    settle();
    waitForPreview();
    const auto* working = component().getWorkingImage();
    ASSERT_NE (working, nullptr);
    // A crop taken from the already cropped 50 x 40 picture would come out near 25 x 20, so this
    // size shows which picture was the source.
    EXPECT_NEAR (working->width, 50, 1);
    EXPECT_NEAR (working->height, 40, 1);

    // Another photo forgets the rectangle.
    openGradient (100, 80, "crop-other.png");
    // This photo has the same size and pixels as the first and differs only in its file name.
    // Opening it is what clears the rectangle, not a comparison of dimensions.
    EXPECT_FALSE (flow().hasRememberedCrop());
    ASSERT_TRUE (clickCropButton());
    const auto whole = currentCrop();
    EXPECT_NEAR (whole.left, 0.0f, 1.0e-4f);
    EXPECT_NEAR (whole.right, 1.0f, 1.0e-4f);
}

TEST_F (CropWindow, EscapeAndAClickOutsideLeaveThePictureAndTheRememberedCrop)
{
    openGradient (100, 80);
    ASSERT_TRUE (clickCropButton());
    panel()->getInside().setNormalisedRect ({ 0.1f, 0.1f, 0.6f, 0.6f });
    clickOn (panel()->getApplyButton());
    settle();
    waitForPreview();
    const auto remembered = flow().getRememberedCrop();
    // Kept as a pointer on purpose: the checks below want the very same image object, so replacing
    // it with an equal copy would fail too.
    const auto* before = component().getWorkingImage();
    ASSERT_NE (before, nullptr);
    const int width = before->width, height = before->height;

    // The two Escape cases differ in where the keyboard focus is, inside the panel or on the box
    // around it. The key goes in through the window's peer, so it takes the normal route to the
    // focused component.
    enum class Way { escapeInPanel, escapeOnBox, clickOutside };
    for (const auto way : { Way::escapeInPanel, Way::escapeOnBox, Way::clickOutside })
    {
        SCOPED_TRACE ((int) way);
        ASSERT_TRUE (clickCropButton());
        // Something changes in the panel first; none of it may stick.
        panel()->getInside().setNormalisedRect ({ 0.4f, 0.4f, 0.5f, 0.5f });
        switch (way)
        {
            case Way::escapeInPanel:
                panel()->getInside().grabKeyboardFocus();
                component().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                break;
            case Way::escapeOnBox:
                flow().getBox()->grabKeyboardFocus();
                component().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                break;
            case Way::clickOutside:
            {
                // A point 20 pixels in from the window's bottom-right corner. The assertion makes
                // sure the box does not cover it, since a click on the box would test something
                // else.
                const auto outside = component().getScreenBounds().getBottomRight() - juce::Point<int> (20, 20);
                ASSERT_FALSE (flow().getBox()->getScreenBounds().contains (outside));
                clickAt (outside);
                break;
            }
        }
        settle();
        EXPECT_EQ (panel(), nullptr);
        EXPECT_EQ (flow().getCropSource(), nullptr);
        EXPECT_EQ (component().getWorkingImage(), before);
        EXPECT_EQ (component().getWorkingImage()->width, width);
        EXPECT_EQ (component().getWorkingImage()->height, height);
        // Compared exactly, without a tolerance: the remembered values must not be written at all,
        // and 0.4 to 0.5 from the abandoned panel must not show up here.
        EXPECT_EQ (flow().getRememberedCrop().left, remembered.left);
        EXPECT_EQ (flow().getRememberedCrop().right, remembered.right);
        EXPECT_TRUE (component().areControlsEnabled());
    }
}

TEST_F (CropWindow, WithoutTheWholeUneditedCopyTheAlertShowsAndTheDocumentStays)
{
    // The unedited copy on disk is what a crop is cut from. Each round damages it in one way after
    // the photo is open, and the next round's openGradient() has to write it again, which the
    // existence check confirms.
    const auto copyFile = SxImageRgbaBytes::rawFileLocation (quillet::app::photoInput::uneditedCopyName);
    enum class Damage { missing, cutShort, otherSize, rewrittenLater };
    for (const auto damage : { Damage::missing, Damage::cutShort, Damage::otherSize, Damage::rewrittenLater })
    {
        SCOPED_TRACE ((int) damage);
        openGradient (100, 80);
        ASSERT_TRUE (copyFile.existsAsFile());
        switch (damage)
        {
            case Damage::missing:
                copyFile.deleteFile();
                break;
            case Damage::cutShort:
            {
                juce::MemoryBlock bytes;
                copyFile.loadFileAsData (bytes);
                bytes.setSize (bytes.getSize() / 2);
                copyFile.replaceWithData (bytes.getData(), bytes.getSize());
                break;
            }
            case Damage::otherSize:
                // A complete and readable file, only for a 60 x 40 picture instead of 100 x 80, so
                // it is the dimensions that give it away.
                SxImageRgbaBytes (60, 40).saveRawFile (quillet::app::photoInput::uneditedCopyName);
                break;
            case Damage::rewrittenLater:
            {
                // Another photo of the same size written over it since.
                SxImageRgbaBytes other (100, 80);
                other.saveRawFile (quillet::app::photoInput::uneditedCopyName);
                // Length and dimensions match here, which leaves the file time as the sign. Moving
                // it 5 seconds ahead makes it differ even when the whole round runs within one
                // tick of a coarse file clock.
                copyFile.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
                break;
            }
        }
        const auto* before = component().getWorkingImage();
        EXPECT_FALSE (clickCropButton());
        EXPECT_EQ (flow().getBox(), nullptr);
        auto* alert = findChild<juce::Component> ("cropAlert");
        ASSERT_NE (alert, nullptr);
        // Closed before the next round, so that an alert found there belongs to that round and
        // does not cover the window.
        EXPECT_TRUE (dismissAlert ("cropAlert"));
        EXPECT_EQ (component().getWorkingImage(), before);
        expectWorkingIsGradientFrom (0, 0, 100, 80);
    }
}

// Checks the lower bound of a crop. On the 16 x 16 photo 0.01 of a side is 0.16 pixels, which must
// still give one whole pixel. On the 1 x 300 photo the lower half gives 1 x 150.
TEST_F (CropWindow, TinyAndOnePixelWidePhotosCropToAtLeastOnePixel)
{
    struct Case
    {
        int width, height;
        InclusiveRect chosen;
        int expectedWidth, expectedHeight;
    };
    for (const auto& c : { Case { 16, 16, { 0.5f, 0.5f, 0.51f, 0.51f }, 1, 1 }, Case { 1, 300, { 0.0f, 0.5f, 1.0f, 1.0f }, 1, 150 } })
    {
        SCOPED_TRACE (c.width);
        openGradient (c.width, c.height, "crop-tiny-" + juce::String (c.width) + ".png");
        ASSERT_TRUE (clickCropButton());
        auto* square = panel()->getSegmentBar().getSegment (1);
        // Choosing Square first exercises that layout on a photo with hardly any room for it. The
        // rectangle set next replaces the square and is taken as given, as the 1 x 150 result
        // shows.
        clickOn (*square);
        panel()->getInside().setNormalisedRect (c.chosen);
        clickOn (panel()->getApplyButton());
        settle();
        waitForPreview();
        const auto* working = component().getWorkingImage();
        ASSERT_NE (working, nullptr);
        EXPECT_EQ (working->width, c.expectedWidth);
        EXPECT_EQ (working->height, c.expectedHeight);
    }
}

TEST_F (CropWindow, ACroppedPictureThatCannotBeMadeLeavesTheDocument)
{
    openGradient (100, 80);
    const auto* before = component().getWorkingImage();
    // Stands in for the allocation of the cropped picture and fails each time. It is set before
    // the panel opens, so the whole crop runs with it.
    flow().makeImage = [] (int, int) { return (SxImageRgbaBytes*) nullptr; };
    ASSERT_TRUE (clickCropButton());
    panel()->getInside().setNormalisedRect ({ 0.25f, 0.25f, 0.75f, 0.75f });
    clickOn (panel()->getApplyButton());
    settle();
    // The panel closes on failure as it does on success; only the alert tells the two apart for
    // the user.
    EXPECT_EQ (panel(), nullptr);
    EXPECT_NE (findChild<juce::Component> ("cropAlert"), nullptr);
    dismissAlert ("cropAlert");
    EXPECT_EQ (component().getWorkingImage(), before);
    expectWorkingIsGradientFrom (0, 0, 100, 80);
    // The rectangle is remembered only when a crop succeeds, so the next panel would start with
    // the whole photo.
    EXPECT_FALSE (flow().hasRememberedCrop());
}
