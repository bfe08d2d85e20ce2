// Brush strokes: press, drag and release stamps, the regions they render,
// two pointers, releases that belong to another tool, and the ring cursor.
#include "imaging/SxImageAlphaByte.h"
#include "layers/tools/SxBrushTool.h"
#include "layers/tools/SxBrushToolCallback.h"
#include "tests/layers/ToolTestSupport.h"

#include <gtest/gtest.h>

using namespace quillet::test;

namespace
{
/** The painted object: a mask, an identity mapping and a chosen spacing. */
class MaskOwner : public SxBrushLineToolCallback
{
public:
    // The mask is counted by reference: the owner keeps the one it gets from new and gives it back
    // with release() in the destructor, not with delete.
    MaskOwner (int width, int height, float spacingToUse) : mask (new SxImageAlphaByte (width, height)), spacing (spacingToUse) {}
    ~MaskOwner() override { mask->release(); }

    SxImageAlphaByte* getMask() const override { return mask; }
    juce::Point<float> mapPoint (juce::Point<float> p) const override { return p; }
    // Ignores its argument, so the distance between stamps stays the same whatever the brush size
    // and the tests can work out exact positions.
    float stampSpacing (float) const override { return spacing; }
    void strokeFinished (SxTool*) override { ++finishedStrokes; }

    // Coordinates are not checked, so they must lie inside the mask.
    uint8_t at (int x, int y) const { return mask->getLine (y)[x]; }

    SxImageAlphaByte* mask;
    float spacing;
    int finishedStrokes = 0;
};

// A removing brush with a 10-pixel tip at full opacity, on a 300 by 200 mask with stamps 20 apart.
// The view starts at zoom 1 without a pan, so view, picture and mask coordinates are the same
// unless a test changes them.
class BrushStrokes : public ::testing::Test
{
protected:
    BrushStrokes()
    {
        tool.setOwner (&owner);
        tool.setToolOwner (&holder);
        tool.setBrushSize (10.0f);
        tool.setBrushOpacity (1.0f);
        tool.setView (&view);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    RecordingToolHolder holder;
    FakeToolView view { 300, 200, 300, 200 };
    MaskOwner owner { 300, 200, 20.0f };
    // Declared last and so destroyed first, while the owner, the holder and the view it was given
    // still exist.
    SxBrushTool tool { "brushOffTool", plainFace(), plainFace(), plainFace(), SxBrushTool::removingKind };
};
} // namespace

TEST_F (BrushStrokes, PressStampsAndRendersItsRectangle)
{
    tool.pointerDown (Pointers::one ({ 50, 50 }, { 50, 50 }));
    EXPECT_EQ (owner.at (50, 50), 255);
    ASSERT_EQ (holder.renders.size(), 1u);
    // The 10-pixel tip reaches 5 to each side of 50 and the rectangle adds one pixel more: 50 - 6
    // = 44 and 50 + 6 = 56.
    EXPECT_FLOAT_EQ (holder.renders[0].left, 44.0f);
    EXPECT_FLOAT_EQ (holder.renders[0].right, 56.0f);
    EXPECT_FLOAT_EQ (tool.getDragRegion().left, 44.0f);
}

TEST_F (BrushStrokes, AStepShorterThanTheSpacingPlacesNothing)
{
    tool.pointerDown (Pointers::one ({ 50, 50 }, { 50, 50 }));
    // A move of 15 against a spacing of 20. Because the last position stays at 50, the next move
    // is measured from there, and short moves add up until a stamp is due.
    tool.pointerDrag (Pointers::one ({ 65, 50 }, { 50, 50 }));
    EXPECT_EQ (holder.renders.size(), 1u) << "only the press rendered";
    EXPECT_EQ (tool.getLastPosition(), juce::Point<float> (50, 50)) << "the last position stays";
    EXPECT_FALSE (tool.hasDragged());
}

TEST_F (BrushStrokes, ALongStepPlacesWholeSpacingsFromTheLastPosition)
{
    tool.pointerDown (Pointers::one ({ 50, 50 }, { 50, 50 }));
    tool.pointerDrag (Pointers::one ({ 120, 50 }, { 50, 50 })); // D = 70, spacing 20: 3 stamps
    // 70 / 20 gives three whole spacings, so the stamps land at 50 + 20, 50 + 40 and 50 + 60. The
    // 10 pixels left over are not carried into the next step.
    for (int x : { 70, 90, 110 })
        EXPECT_EQ (owner.at (x, 50), 255) << x;
    EXPECT_EQ (owner.at (120, 50), 0) << "the current position gets no stamp";
    // The tips at 70 and 90 reach about 75 and 85, which leaves 80 untouched.
    EXPECT_EQ (owner.at (80, 50), 0) << "between stamps 20 apart with a 10-pixel tip";
    EXPECT_EQ (tool.getLastPosition(), juce::Point<float> (120, 50)) << "the current position, not the last stamp";
    ASSERT_EQ (holder.renders.size(), 2u);
    // The drag renders only its new stamps, from 70 - 6 = 64 to 110 + 6 = 116. The drag region
    // checked below also keeps the press, so it runs from 44 to 116.
    EXPECT_FLOAT_EQ (holder.renders[1].left, 64.0f);
    EXPECT_FLOAT_EQ (holder.renders[1].right, 116.0f);
    EXPECT_FLOAT_EQ (tool.getDragRegion().left, 44.0f);
    EXPECT_FLOAT_EQ (tool.getDragRegion().right, 116.0f);

    tool.pointerUp (Pointers::released ({ 120, 50 }, { 50, 50 }));
    EXPECT_EQ (holder.renders.size(), 2u) << "a dragged stroke adds no release stamp";
    EXPECT_EQ (owner.finishedStrokes, 1);
}

TEST_F (BrushStrokes, AClickStampsTwice)
{
    // Half opacity leaves room for the second stamp to show. At full opacity the press alone
    // already gives 255 and the release could not raise it.
    tool.setBrushOpacity (0.5f);
    tool.pointerDown (Pointers::one ({ 50, 50 }, { 50, 50 }));
    const auto once = owner.at (50, 50);
    tool.pointerUp (Pointers::released ({ 50, 50 }, { 50, 50 }));
    EXPECT_GT (owner.at (50, 50), once);
    EXPECT_EQ (holder.renders.size(), 2u);
    EXPECT_EQ (owner.finishedStrokes, 1);
}

TEST_F (BrushStrokes, ASecondPointerStopsPaintingUntilAllAreReleased)
{
    const SxToolPointer first { { 50, 50 }, { 50, 50 } }, second { { 150, 50 }, { 150, 50 } };
    tool.pointerDown (Pointers::one ({ 50, 50 }, { 50, 50 }));
    // The second press is the event's own pointer, index 1, while the first finger is still down.
    // From here the stroke is given up, not merely paused.
    tool.pointerDown (Pointers::two (first, second, 1));
    EXPECT_TRUE (tool.isWaitingForPointers());

    tool.pointerDrag (Pointers::two ({ { 120, 120 }, { 50, 50 } }, second, 0));
    // One pointer has lifted but the first is still in the pressed list, so the wait goes on and
    // the single-pointer drag that follows must not paint.
    tool.pointerUp (Pointers::released ({ 150, 50 }, { 150, 50 }, 1, { first }));
    tool.pointerDrag (Pointers::one ({ 120, 120 }, { 50, 50 }));
    // The pressed list is empty for the first time here, and that ends the wait. The abandoned
    // stroke is not reported as finished.
    tool.pointerUp (Pointers::released ({ 120, 120 }, { 50, 50 }));
    EXPECT_EQ (holder.renders.size(), 1u) << "only the first press painted";
    EXPECT_EQ (owner.at (120, 120), 0);
    EXPECT_EQ (owner.finishedStrokes, 0);
    EXPECT_FALSE (tool.isWaitingForPointers()) << "all released: the next stroke paints";

    tool.pointerDown (Pointers::one ({ 200, 100 }, { 200, 100 }));
    EXPECT_EQ (owner.at (200, 100), 255);
}

TEST_F (BrushStrokes, AReleaseWithoutItsOwnPressPaintsNothing)
{
    // Another tool took the press (a pan with Space held, 'B' mid-drag).
    tool.pointerDrag (Pointers::one ({ 80, 80 }, { 10, 10 }));
    // Released with no drag stamps placed, this would look like a click and add a stamp if the
    // tool did not require a press of its own first.
    tool.pointerUp (Pointers::released ({ 80, 80 }, { 10, 10 }));
    EXPECT_TRUE (holder.renders.empty());
    EXPECT_EQ (owner.at (80, 80), 0);
    EXPECT_EQ (owner.finishedStrokes, 0);
}

TEST_F (BrushStrokes, PositionsAreMappedFromTheView)
{
    // The pan is taken off before dividing by the zoom: (110 - 10) / 2 = 50 and (120 - 20) / 2 =
    // 50.
    view.zoom = 2.0f;
    view.pan = { 10.0f, 20.0f };
    tool.pointerDown (Pointers::one ({ 110, 120 }, { 110, 120 })); // picture (50, 50)
    EXPECT_EQ (owner.at (50, 50), 255);
}

TEST_F (BrushStrokes, RestoringToolMovesTheMaskBackTowardZero)
{
    // This second tool shares the fixture's mask but gets no tool owner, so its effect is checked
    // on the mask alone.
    SxBrushTool restore { "brushOnTool", plainFace(), plainFace(), plainFace(), SxBrushTool::restoringKind };
    restore.setOwner (&owner);
    restore.setBrushSize (40.0f);
    restore.setBrushOpacity (0.75f);
    restore.setView (&view);
    // Filled to the maximum, since a restoring brush lowers values and would have nothing to
    // change on a zeroed mask.
    std::fill (owner.mask->data, owner.mask->data + owner.mask->byteCount(), (uint8_t) 255);
    restore.pointerDown (Pointers::one ({ 100, 100 }, { 100, 100 }));
    // The press takes 51 off 255, a fifth of the range. A plain 0.75 share would take about 191,
    // so the opacity is not applied as a direct fraction.
    EXPECT_EQ (owner.at (100, 100), 204);
}

TEST (SxBrushToolPressure, AMouseCountsAsFullPressure)
{
    // With false as the first argument the reported pressure is ignored, so 0 still paints at full
    // strength. With true it is used as it is, except that a value that is not a number becomes 1
    // and cannot spread into the stamp.
    EXPECT_EQ (SxToolEvent::usablePressure (false, 0.0f), 1.0f);
    EXPECT_EQ (SxToolEvent::usablePressure (false, 1.0f), 1.0f);
    EXPECT_EQ (SxToolEvent::usablePressure (true, 0.25f), 0.25f);
    EXPECT_EQ (SxToolEvent::usablePressure (true, std::nanf ("")), 1.0f);
}

TEST (SxBrushToolCursor, RingSizeFollowsSizeAndZoom)
{
    struct Case { float size, zoom; int pixels; };
    // The four cases fit size * zoom * 1.7: 40 gives 68 at zoom 1 and 34 at one half, 400 at zoom
    // 8 gives 5440, and 10 at 0.125 gives 2.125, which becomes 2.
    for (const auto& c : { Case { 40, 1, 68 }, Case { 40, 0.5f, 34 }, Case { 400, 8, 5440 }, Case { 10, 0.125f, 2 } })
        EXPECT_EQ (SxBrushTool::ringPixels (c.size, 1.0f, c.zoom), c.pixels) << c.size << " at " << c.zoom;

    const auto ring = SxBrushTool::makeRingImage (68);
    EXPECT_EQ (ring.getWidth(), 68);
    // (34, 34) is the middle of the 68-pixel image and (34, 2) lies just inside its top edge,
    // where the line of the ring runs.
    EXPECT_EQ (ring.getPixelAt (34, 34).getAlpha(), 0) << "the inside stays clear";
    EXPECT_GT (ring.getPixelAt (34, 2).getBrightness(), 0.9f) << "the white ring";
}

TEST_F (BrushStrokes, CursorIsRebuiltOnlyWhenItsSizeChanges)
{
    tool.setBrushSize (40.0f);
    // Goes through the holder because that activates the tool, and the ring is expected to be
    // ready straight afterwards: 40 * 1.7 = 68.
    holder.setCurrentTool (&tool);
    EXPECT_EQ (tool.getRingPixels(), 68);

    // 68 * 1.0001 is about 68.007, which is still 68 whole pixels.
    view.zoom = 1.0f + 1.0e-4f; // same ring size
    tool.viewChanged();
    EXPECT_EQ (tool.getRingPixels(), 68);

    tool.setBrushSize (400.0f);
    // Setting the field tells nobody, so the tool learns of the new zoom only through
    // viewChanged().
    view.zoom = 8.0f;
    tool.viewChanged();
    EXPECT_EQ (tool.getRingPixels(), 5440);
    EXPECT_EQ (view.component.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor))
        << "too large a ring shows the cross-hair";

    // The holder deactivates the outgoing tool, and that is when the view has to get its normal
    // cursor back.
    holder.setCurrentTool (nullptr);
    EXPECT_EQ (view.component.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}
