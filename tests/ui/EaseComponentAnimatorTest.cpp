// Easing curves and the eased animator: ends, restarts, deletion mid-way.
#include "tests/ui/UiTestSupport.h"
#include "ui/Ease.h"
#include "ui/EaseComponentAnimator.h"

#include <cmath>

using quillet::test::GuiTest;

// The loop runs from 0 up to EaseType::count, so a newly added type is covered as long as the type
// numbers stay contiguous from 0.
TEST (Ease, EveryTypeStartsAtBAndEndsAtBPlusC)
{
    for (int type = 0; type < EaseType::count; ++type)
    {
        SCOPED_TRACE (type);
        EXPECT_NEAR (ease (0.0f, 10.0f, 90.0f, 300.0f, type), 10.0f, 1e-3f);
        EXPECT_NEAR (ease (300.0f, 10.0f, 90.0f, 300.0f, type), 100.0f, 1e-3f);
        // A negative change runs downwards: from 50 with a change of -40 the curve must end at 10.
        EXPECT_NEAR (ease (300.0f, 50.0f, -40.0f, 300.0f, type), 10.0f, 1e-3f);
    }
}

TEST (Ease, DegenerateInputsStayFinite)
{
    struct Case
    {
        const char* what;
        float t, b, c, d;
        int type;
        float expected;
    };
    // A type outside the range gives 0, not the start value: with b = 5 and c = 5 neither 5 nor 10
    // comes back. A duration that is zero, negative or NaN gives b + c at once, here 5 + 7 = 12.
    // NaN needs a case of its own because it fails every ordinary comparison, so a plain d <= 0
    // check would let it through.
    const Case cases[] = {
        { "unknown type", 10.0f, 5.0f, 5.0f, 100.0f, 18, 0.0f },
        { "negative type", 10.0f, 5.0f, 5.0f, 100.0f, -1, 0.0f },
        { "zero duration jumps to the end", 0.0f, 5.0f, 7.0f, 0.0f, EaseType::quadOut, 12.0f },
        { "negative duration", 3.0f, 5.0f, 7.0f, -4.0f, EaseType::elasticOut, 12.0f },
        { "NaN duration", 3.0f, 5.0f, 7.0f, NAN, EaseType::backIn, 12.0f },
        { "time past the end is held", 900.0f, 0.0f, 10.0f, 300.0f, EaseType::circIn, 10.0f },
        { "negative time is held", -50.0f, 0.0f, 10.0f, 300.0f, EaseType::circOut, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ease (c.t, c.b, c.c, c.d, c.type), c.expected) << c.what;

    // With no change to make, each curve must return the start value at any time. A formula that
    // divides by the change would yield NaN here, which is why finiteness is checked with its own
    // message.
    for (int type = 0; type < EaseType::count; ++type)
        for (float t : { 0.0f, 1.0f, 75.0f, 150.0f, 299.0f, 300.0f })
        {
            const float v = ease (t, 3.0f, 0.0f, 300.0f, type);
            EXPECT_TRUE (std::isfinite (v)) << "type " << type << " t " << t;
            EXPECT_FLOAT_EQ (v, 3.0f) << "no change stays put: type " << type;
        }
}

TEST (Ease, CurvesHaveTheirShape)
{
    // Back out overshoots, back in dips below the start, sine out leads.
    float maxBackOut = 0.0f, minBackIn = 0.0f;
    // Both extremes start at 0, the start value, so a curve without the overshoot or the dip fails
    // the checks below. The limits ask for more than 5 percent of the 100 unit change on either
    // side.
    for (int t = 0; t <= 300; t += 5)
    {
        maxBackOut = std::max (maxBackOut, ease ((float) t, 0.0f, 100.0f, 300.0f, EaseType::backOut));
        minBackIn = std::min (minBackIn, ease ((float) t, 0.0f, 100.0f, 300.0f, EaseType::backIn));
    }
    EXPECT_GT (maxBackOut, 105.0f);
    EXPECT_LT (minBackIn, -5.0f);
    // Half way through, sine out is at sin(45 degrees), about 70.7 of 100, just over the limit.
    EXPECT_GT (ease (150.0f, 0.0f, 100.0f, 300.0f, EaseType::sineOut), 70.0f);
    EXPECT_NEAR (ease (150.0f, 0.0f, 100.0f, 300.0f, EaseType::quadInOut), 50.0f, 1e-3f);
    // The bounce first touches the target after 1 / 2.75 of the duration, about 109 of 300 ms, so
    // the value is already 100 there.
    EXPECT_NEAR (ease (1.0f / 2.75f * 300.0f, 0.0f, 100.0f, 300.0f, EaseType::bounceOut), 100.0f, 0.5f);
}

// Holds one 100 by 50 component in a 400 by 400 parent and counts the animator's change messages.
// Members are destroyed in reverse order, so the animator goes before the component it moves, and
// that component goes before its parent.
class AnimatorTest : public GuiTest
{
protected:
    juce::Component parent;
    // Owned here and not by the parent, so a test can delete it in the middle of an animation.
    std::unique_ptr<juce::Component> moving = std::make_unique<juce::Component>();
    EaseComponentAnimator animator;
    int finished = 0;

    struct Counter : juce::ChangeListener
    {
        int* count;
        explicit Counter (int* c) : count (c) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++*count; }
    } counter { &finished };

    void SetUp() override
    {
        parent.setSize (400, 400);
        parent.addAndMakeVisible (*moving);
        moving->setBounds (0, 0, 100, 50);
        animator.addChangeListener (&counter);
    }
    // The counter is declared after the animator and so is destroyed first; without this the
    // animator would keep a pointer to a dead listener.
    void TearDown() override { animator.removeChangeListener (&counter); }
};

TEST_F (AnimatorTest, MovesAlongTheCurveAndReportsWhenIdle)
{
    animator.animateComponent (moving.get(), { 200, 100, 100, 50 }, 1.0f, 400, false, 0.5, 0.0, EaseType::quadIn);
    EXPECT_TRUE (animator.isAnimating (moving.get()));

    // Time is handed to the animator by the test, so this is exactly half of the 400 ms and the
    // bounds can be compared without a tolerance.
    animator.advance (200);
    EXPECT_EQ (moving->getBounds(), juce::Rectangle<int> (50, 25, 100, 50)); // quad in: a quarter at half time
    // Change messages arrive through the message queue. It has to be emptied before counting, or a
    // count of 0 would prove nothing.
    deliverPendingMessages();
    EXPECT_EQ (finished, 0);

    animator.advance (200);
    EXPECT_EQ (moving->getBounds(), juce::Rectangle<int> (200, 100, 100, 50));
    EXPECT_FALSE (animator.isAnimating());
    deliverPendingMessages();
    EXPECT_EQ (finished, 1);
}

TEST_F (AnimatorTest, ARestartContinuesFromTheCurrentBounds)
{
    // Quad in at half time covers a quarter of the 200 pixels, which puts the component at x = 50
    // for the restart.
    animator.animateComponent (moving.get(), { 200, 0, 100, 50 }, 1.0f, 100, false, 0.5, 0.0, EaseType::quadIn);
    animator.advance (50);
    const auto midway = moving->getBounds();
    ASSERT_EQ (midway.getX(), 50);

    animator.animateComponent (moving.get(), { 0, 300, 100, 50 }, 1.0f, 100, false, 0.5, 0.0, EaseType::quadIn);
    // One millisecond into the new run x must still be about 50. Had the restart gone back to the
    // first start, it would be 0.
    animator.advance (1);
    EXPECT_NEAR (moving->getX(), 50, 1) << "not back at the first start";
    animator.advance (99);
    EXPECT_EQ (moving->getBounds(), juce::Rectangle<int> (0, 300, 100, 50));
}

TEST_F (AnimatorTest, ADeletedComponentEndsItsTaskSilently)
{
    animator.animateComponent (moving.get(), { 200, 0, 100, 50 }, 0.5f, 300, true, 0.5, 0.0, EaseType::sineOut);
    animator.advance (100);
    // The animator is not told about the deletion; it has to notice on the next advance. The run
    // is then dropped without a change message, unlike one that reaches its end.
    moving.reset();
    animator.advance (100);
    EXPECT_FALSE (animator.isAnimating());
    deliverPendingMessages();
    EXPECT_EQ (finished, 0);
    EXPECT_EQ (parent.getNumChildComponents(), 0) << "the proxy went with the task";
}

TEST_F (AnimatorTest, ZeroDurationJumpsToTheEndAndStillReports)
{
    animator.animateComponent (moving.get(), { 10, 20, 30, 40 }, 0.25f, 0, false, 0.5, 0.0, EaseType::backOut);
    // The bounds are set inside the call itself, with no advance in between, but the report still
    // comes through the message queue.
    EXPECT_EQ (moving->getBounds(), juce::Rectangle<int> (10, 20, 30, 40));
    // A JUCE component keeps its alpha as a byte, so 0.25 comes back as 64 / 255, about 0.251;
    // hence the tolerance.
    EXPECT_NEAR (moving->getAlpha(), 0.25f, 0.01f);
    EXPECT_FALSE (animator.isAnimating());
    deliverPendingMessages();
    EXPECT_EQ (finished, 1);
}

TEST_F (AnimatorTest, AProxyMovesWhileTheComponentWaitsHidden)
{
    animator.animateComponent (moving.get(), { 100, 0, 100, 50 }, 1.0f, 100, true, 0.5, 0.0, EaseType::sineIn);
    EXPECT_FALSE (moving->isVisible());
    // The two children are the hidden component and its proxy. When the run ends the proxy is
    // removed and the real component appears at the destination.
    EXPECT_EQ (parent.getNumChildComponents(), 2);
    animator.advance (100);
    EXPECT_TRUE (moving->isVisible());
    EXPECT_EQ (moving->getX(), 100);
    EXPECT_EQ (parent.getNumChildComponents(), 1);
}

TEST_F (AnimatorTest, FadesInAndOut)
{
    moving->setAlpha (0.0f);
    animator.fadeIn (moving.get(), 100);
    animator.advance (100);
    EXPECT_FLOAT_EQ (moving->getAlpha(), 1.0f);

    // JUCE counts a component as showing only when it and its parents are visible up to a window
    // on the desktop, so the fade out is tested inside a real window.
    juce::DocumentWindow window ("window", juce::Colours::grey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&parent, true);
    window.setVisible (true);
    animator.fadeOut (moving.get(), 100);
    ASSERT_TRUE (animator.isAnimating (moving.get()));
    animator.advance (100);
    EXPECT_FLOAT_EQ (moving->getAlpha(), 0.0f);
    EXPECT_FALSE (moving->isVisible());
    // The window does not own the parent, which belongs to the fixture, so it is taken out before
    // the window goes out of scope.
    window.clearContentComponent();
}

TEST_F (AnimatorTest, ALinkedRowFollowsAndEndsWhenItsLinkGoes)
{
    EaseComponentAnimatorLinkedBottomToTopComponent rows;
    auto link = std::make_unique<juce::Component>();
    parent.addAndMakeVisible (*link);
    link->setBounds (0, 0, 100, 20);
    moving->setBounds (0, 20, 100, 20);

    // The last argument is the component whose bottom edge gives this row its start. That edge is
    // at 20 now, where the row already stands.
    rows.animateComponent (moving.get(), { 0, 200, 100, 20 }, 1.0f, 100, false, 0.5, 0.0, EaseType::sineIn, link.get());
    link->setTopLeftPosition (0, 50); // the row above moved: the start moves with it
    rows.advance (1);
    // The link's bottom is now 50 + 20 = 70. One of 100 ms along sine in adds next to nothing of
    // the way to 200, so the row is near 70; a start fixed at the call would leave it near 20.
    EXPECT_NEAR (moving->getY(), 70, 2);

    link.reset();
    rows.advance (10);
    EXPECT_FALSE (rows.isAnimating());
}
