// The column: spacing, hidden rows, pairs and triples, and records that
// belong to the item rather than to its address.
#include "tests/ui/UiTestSupport.h"
#include "ui/SxBoundsText.h"
#include "ui/SxLayoutComponent.h"
#include "ui/SxLayoutController.h"
#include "ui/SxScroller.h"

using quillet::test::GuiTest;

namespace
{
// Makes a plain item of the given height. The width of 10 does not matter where the column sets
// its own, and a height of 0 lets the column use its default of 45. Callers release the pointer
// when they hand the item over.
std::unique_ptr<juce::Component> row (int height)
{
    auto c = std::make_unique<juce::Component>();
    c->setSize (10, height);
    return c;
}

class ColumnTest : public GuiTest
{
protected:
    SxLayoutController column { 6 };
    // Only the width is given; the height starts at 0 and comes from layoutItems.
    void SetUp() override { column.setSize (253, 0); }
};
} // namespace

TEST_F (ColumnTest, HiddenRowsTakeNoSpaceAndTheHeightEndsAtTheLastBottom)
{
    auto* a = row (20).release();
    auto* hidden = row (50).release();
    auto* b = row (0).release();
    // Hidden here means fully transparent; the item is still visible in the JUCE sense.
    hidden->setAlpha (0.0f);
    column.addItem (a);
    column.addItem (hidden);
    column.addItem (b);
    column.setItemSpacing (b, 4, 100); // space below the last item is not added

    // 20 for the first row, 6 column spacing, 4 extra above b and 45 default height make 75. The
    // hidden row adds neither its 50 nor a second gap of 6.
    EXPECT_EQ (column.layoutItems(), 20 + 6 + 4 + 45);
    EXPECT_EQ (a->getBounds(), juce::Rectangle<int> (0, 0, 253, 20));
    EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (0, 30, 253, 45));
    EXPECT_EQ (column.getHeight(), 75);
}

TEST_F (ColumnTest, AnItemKeepingItsBoundsOnlyMovesItsTop)
{
    column.addItem (row (10).release());
    auto* own = row (30).release();
    // A child for the moment, so that the bounds text is applied while the item has a parent. It
    // is taken out again before it is added as a proper item.
    column.addChildComponent (own);
    SxBoundsText::apply (*own, "20, 0, left + 100, top + 30");
    column.removeChildComponent (own);
    column.addItem (own, true);
    column.layoutItems();
    // The x of 20 and the size of 100 by 30 survive. Only the top is set, to 10 for the first row
    // plus 6 spacing.
    EXPECT_EQ (own->getBounds(), juce::Rectangle<int> (20, 16, 100, 30));
}

TEST_F (ColumnTest, PairsAndTriplesShareARow)
{
    auto* left = row (30).release();
    auto* right = row (40).release();
    column.addItemPair (left, right);
    auto* a = row (0).release();
    auto* b = row (0).release();
    auto* c = row (0).release();
    column.addItemTriple (a, b, c);
    column.layoutItems();

    ASSERT_EQ (column.getItemCount(), 2);
    // The row is as high as its taller member, 40, while the left one keeps its own 30.
    EXPECT_EQ (column.getItem (0)->getHeight(), 40);
    // Each half ends 5 pixels short of the middle at 126.5, which leaves a gap of 10. The right
    // one starts at 131.5 before rounding, hence the tolerance of 1 below.
    EXPECT_EQ (left->getBounds(), juce::Rectangle<int> (0, 0, juce::roundToInt (253 / 2.0 - 5), 30));
    EXPECT_NEAR (right->getX(), 253 / 2.0 + 5, 1.0);
    EXPECT_EQ (right->getRight(), 253);
    // Positions of paired and tripled items are relative to their row, not to the column, where
    // this row lies below the first.
    EXPECT_EQ (a->getY(), 10);
    // The integer division gives 84, so b starts at 89.
    EXPECT_EQ (b->getX(), 5 + 253 / 3);
    EXPECT_EQ (c->getRight(), 253);

    column.removeItem (b); // the whole row goes
    EXPECT_EQ (column.getItemCount(), 1);
}

TEST_F (ColumnTest, ANewItemNeverInheritsARemovedItemsRecord)
{
    // Allocate new items until one lands where the removed one lived.
    auto* removed = row (20).release();
    column.addItem (removed);
    column.setItemSpacing (removed, 50, 50);
    // Kept only for comparison; the item itself must not be used after removeItem.
    const void* address = removed;
    column.removeItem (removed);

    // Holding on to the misses keeps their memory in use, so each new try has to get a different
    // address.
    std::vector<std::unique_ptr<juce::Component>> spare;
    juce::Component* reused = nullptr;
    for (int i = 0; i < 1000 && reused == nullptr; ++i)
    {
        auto candidate = row (20);
        if ((const void*) candidate.get() == address)
            reused = candidate.release();
        else
            spare.push_back (std::move (candidate));
    }
    // Whether an address comes back is up to the allocator, so a miss says nothing about the
    // column and skips the test.
    if (reused == nullptr)
        GTEST_SKIP() << "the allocator did not reuse the address";

    column.addItem (reused);
    column.layoutItems();
    // A record still filed under the old address would put this item at y = 50.
    EXPECT_EQ (reused->getY(), 0) << "no space above carried over";
}

TEST_F (ColumnTest, ANestedColumnCountsWithItsContentHeight)
{
    auto* nested = new SxLayoutComponent (true, false);
    nested->setSize (253, 500);
    nested->addItem (row (30).release());
    column.addItem (nested);
    column.layoutItems();
    // The 500 set above gives way to the content: 10 plus the row of 30.
    EXPECT_EQ (nested->getHeight(), 10 + 30);
}

TEST (LayoutComponentColumn, TheColumnSitsInItsScroller)
{
    // This test has no fixture, so it starts JUCE's GUI side itself, before the first component is
    // made.
    juce::ScopedJuceInitialiser_GUI gui;
    for (bool fullWidth : { true, false })
    {
        SxLayoutComponent layout (fullWidth, true);
        layout.setSize (256, 300);
        auto* item = new juce::Component();
        layout.addItem (item);
        EXPECT_EQ (layout.getScroller().getName(), "SxLayoutComponentScroller");
        EXPECT_EQ (layout.getInsideComponent().getName(), "SxLayoutComponentScrollerInsideComponent");
        EXPECT_EQ (layout.getInsideComponent().getWidth(), fullWidth ? 256 : 248);
        EXPECT_EQ (layout.getController().getBounds().getX(), fullWidth ? 0 : 5);
        // Full width uses all 256 pixels. Otherwise the inside component is 248 wide and the
        // column starts at 5, which leaves 243.
        EXPECT_EQ (layout.getController().getWidth(), fullWidth ? 256 : 243);
        // The item was never given a size, so it gets the default height of 45, on top of the 10
        // that the nested column also shows.
        EXPECT_EQ (layout.getInsideComponent().getHeight(), 10 + 45);
        EXPECT_EQ (layout.getRegisteredComponents().size(), 0) << "a plain component is not updated";
    }
}
