// Drag-to-scroll with inertia, and the glide of scrollTo.
#include "tests/ui/UiTestSupport.h"
#include "ui/SxScroller.h"

using quillet::test::GuiTest;

namespace
{
// The content is 5000 high in a view of 100, so positions run from 0 to 4900 and a start at 2000
// leaves room both ways. The scroller doesn't own the content.
class ScrollerTest : public GuiTest
{
protected:
    SxScroller scroller { "scroller" };
    juce::Component content;
    juce::Time start = juce::Time::getCurrentTime();

    void SetUp() override
    {
        scroller.setSize (100, 100);
        content.setSize (100, 5000);
        scroller.setViewedComponent (&content, false);
        scroller.setViewPosition (0, 2000);
        scroller.setDragToScroll (true);
    }

    // Builds an event with a chosen time counted from `start`, so the drag speed follows from the
    // arguments and not from how fast the test runs. The press point is fixed at y = 50.
    juce::MouseEvent at (float y, int ms)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 50.0f, y },
                                 juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &scroller,
                                 &scroller, start + juce::RelativeTime::milliseconds (ms), { 50.0f, 50.0f }, start, 1,
                                 true);
    }

    /** Presses, drags `pixels` down over `ms` in one move, releases at once. */
    void flick (float pixels, int ms)
    {
        scroller.mouseDown (at (50.0f, 0));
        scroller.mouseDrag (at (50.0f + pixels, ms));
        scroller.mouseUp (at (50.0f + pixels, ms));
    }
};
} // namespace

TEST_F (ScrollerTest, ADragMovesTheContentWithThePointer)
{
    scroller.mouseDown (at (50.0f, 0));
    scroller.mouseDrag (at (80.0f, 100));
    EXPECT_EQ (scroller.getViewPositionY(), 1970);
    scroller.mouseDrag (at (40.0f, 200));
    // Movement counts from the press: 80 is 30 below it, giving 2000 - 30 = 1970, and 40 is 10
    // above it, giving 2010.
    EXPECT_EQ (scroller.getViewPositionY(), 2010);
}

TEST_F (ScrollerTest, ReleasedAtSevenHundredthsItStopsFasterItCoasts)
{
    flick (7.0f, 100); // 0.07 px/ms
    EXPECT_FALSE (scroller.isCoasting());

    // The first flick dragged the content too, so the position is put back before the faster one.
    scroller.setViewPosition (0, 2000);
    flick (8.0f, 100); // 0.08 px/ms
    ASSERT_TRUE (scroller.isCoasting());
    const int released = scroller.getViewPositionY();

    int steps = 0;
    // Time is advanced by hand in steps of 30 ms. The limit of 1000 ends the loop if the speed
    // never reaches zero; the check below wants fewer than 30 steps, so under 900 ms.
    while (scroller.getInertiaSpeed() > 0.0 && steps < 1000)
    {
        scroller.advanceInertia (30);
        ++steps;
    }
    EXPECT_EQ (scroller.getInertiaSpeed(), 0.0);
    EXPECT_FALSE (scroller.isCoasting());
    EXPECT_LT (steps, 30);
    EXPECT_LT (scroller.getViewPositionY(), released) << "it coasted on the way the content was thrown";
}

TEST_F (ScrollerTest, ScrollToGlidesThereAndReportsWhetherItMoves)
{
    // The view is already there, so nothing moves. In the next call the vertical target is ignored
    // and the horizontal one is unchanged, which also counts as no move.
    EXPECT_FALSE (scroller.scrollTo ({ 0, 2000 }, false, false));
    EXPECT_FALSE (scroller.scrollTo ({ 0, 4000 }, false, true)) << "keepY";

    ASSERT_TRUE (scroller.scrollTo ({ 0, 3000 }, true, false));
    // The glide takes 400 ms, so this is half time. A sine ease-out has then covered about 0.71 of
    // the 1000 pixels, near 2707.
    scroller.advanceScrollTo (200);
    const int midway = scroller.getViewPositionY();
    EXPECT_GT (midway, 2500) << "sine out is past half way at half time";
    EXPECT_LT (midway, 3000);
    scroller.advanceScrollTo (200);
    EXPECT_EQ (scroller.getViewPositionY(), 3000);
    EXPECT_FALSE (scroller.isGliding());
}

TEST_F (ScrollerTest, ScrollToArrivesOnItsOwnTimer)
{
    ASSERT_TRUE (scroller.scrollTo ({ 0, 2600 }, true, false));
    // Nothing is advanced by hand here; the message loop has to run the timer, with 700 ms as
    // slack.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (700);
    EXPECT_EQ (scroller.getViewPositionY(), 2600);
}
