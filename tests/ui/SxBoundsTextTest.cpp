/*
 * Checks the placement of a component by a text of four comma-separated expressions: left, top,
 * right edge and bottom edge. The tests apply such a text to a child inside a sized parent and
 * compare the integer bounds that result. They then resize the parent, move a sibling or add one,
 * and expect the bounds to be worked out again without a second apply. A text that cannot be
 * parsed is refused, while one that parses but has no usable value is accepted and leaves the
 * bounds alone. The helpers that split, format and rebuild texts are checked against the same
 * rules.
 */
#include "tests/ui/UiTestSupport.h"
#include "ui/SxBoundsText.h"

#include <locale>

using quillet::test::GuiTest;

namespace
{
// A parent with one child already added. The child is declared last, so it is destroyed first,
// while its parent still exists.
struct Family
{
    juce::Component parent;
    juce::Component child;

    Family (int width, int height)
    {
        parent.setSize (width, height);
        parent.addAndMakeVisible (child, -1);
    }
};
} // namespace

class SxBoundsTextTest : public GuiTest {};

TEST_F (SxBoundsTextTest, ToolkitExpressionsResolveAgainstTheParent)
{
    struct Case
    {
        const char* text;
        juce::Rectangle<int> expected;
    };
    // The width in the first term is the one the text itself produces, not the current one: with
    // left + 190 the left edge is 400 - 95 = 305, though the child starts 11 wide. Fractions
    // survive until the end. In the row with parent.width / 3, left is 271.67 and the right edge
    // 271.67 + 795 - 533.33 = 533.33; cut to 271 and 533 they give the width 262.
    const Case cases[] = {
        { "0, 0, left + parent.width, top + parent.height", { 0, 0, 800, 600 } },
        { "0, 0, left+parent.width, top+27", { 0, 0, 800, 27 } },
        { "0, 27, left + parent.width, top + parent.height - 27 - 27", { 0, 27, 800, 546 } },
        { "0, parent.height - 27, left + parent.width, top+27", { 0, 573, 800, 27 } },
        { "(parent.width / 2) - (width / 2), 3, left + 190, top + 23", { 305, 3, 190, 23 } },
        { "(parent.width / 2) - (width / 2), -151, left+400, top+150", { 200, -151, 400, 150 } },
        { "(parent.width / 2) - (width / 2), -201, left + 600, top + 200", { 100, -201, 600, 200 } },
        { "(parent.width / 2) - (width / 2), -25, left + 600, top + 200", { 100, -25, 600, 200 } },
        { "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34", { 271, 10, 262, 34 } },
        { "parent.width - 180, 1, left + 50, top + 30", { 620, 1, 50, 30 } },
    };

    for (const auto& c : cases)
    {
        Family f (800, 600);
        f.child.setBounds (7, 9, 11, 13); // a start far from the answer
        ASSERT_TRUE (SxBoundsText::apply (f.child, c.text)) << c.text;
        EXPECT_EQ (f.child.getBounds(), c.expected) << c.text;
        // The text comes back exactly as given, with its spacing and even the tab in one row,
        // because callers read it back to build the next one.
        EXPECT_EQ (SxBoundsText::getText (f.child), juce::String (c.text));
    }
}

TEST_F (SxBoundsTextTest, WhitespaceIsFree)
{
    Family a (300, 200), b (300, 200);
    ASSERT_TRUE (SxBoundsText::apply (a.child, "10,parent.height/4,left+parent.width/2,top+20"));
    ASSERT_TRUE (SxBoundsText::apply (b.child, " 10 ,  parent.height / 4 , left + parent.width / 2 , top + 20 "));
    EXPECT_EQ (a.child.getBounds(), b.child.getBounds());
    // 200 / 4 gives the top 50, and the right edge 10 + 150 gives the width 150.
    EXPECT_EQ (a.child.getBounds(), juce::Rectangle<int> (10, 50, 150, 20));
}

TEST_F (SxBoundsTextTest, FollowsTheParentWhenItResizes)
{
    Family f (400, 300);
    ASSERT_TRUE (SxBoundsText::apply (f.child, "(parent.width / 2) - (width / 2), parent.height - 27, left + 100, top + 27"));
    EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (150, 273, 100, 27));

    // Nothing is applied again here; the resize alone must move the child to 500 - 50 = 450 and
    // 500 - 27 = 473.
    f.parent.setSize (1000, 500);
    EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (450, 473, 100, 27));
}

TEST_F (SxBoundsTextTest, FollowsASiblingReferencedById)
{
    juce::Component parent, topBar, below, unrelated;
    parent.setSize (1024, 768);
    // The expressions below name the sibling by this component ID, not by its variable or
    // component name.
    topBar.setComponentID ("topBar");
    parent.addAndMakeVisible (topBar, -1);
    parent.addAndMakeVisible (below, -1);
    parent.addAndMakeVisible (unrelated, -1);
    ASSERT_TRUE (SxBoundsText::apply (topBar, "0, 0, left+parent.width, top+33"));
    // The top is 33 and the bottom edge 33 + 33 - 3 = 63, which leaves a height of 30.
    ASSERT_TRUE (SxBoundsText::apply (below, "0, topBar.bottom, topBar.width, top + topBar.height - 3"));
    ASSERT_TRUE (SxBoundsText::apply (unrelated, "5, 5, left + 10, top + 10"));
    EXPECT_EQ (below.getBounds(), juce::Rectangle<int> (0, 33, 1024, 30));

    // The new bottom is 40 + 50 = 90 and the new height term 50 - 3 = 47. The unrelated child
    // refers to no sibling and must stay put.
    topBar.setBounds (0, 40, 500, 50); // moved and resized
    EXPECT_EQ (below.getBounds(), juce::Rectangle<int> (0, 90, 500, 47));
    EXPECT_EQ (unrelated.getBounds(), juce::Rectangle<int> (5, 5, 10, 10));

    parent.setSize (800, 600); // the top bar follows the parent, the other the top bar
    // The parent's resize brings back the top bar's own text, so the bounds set directly above are
    // lost.
    EXPECT_EQ (topBar.getBounds(), juce::Rectangle<int> (0, 0, 800, 33));
    EXPECT_EQ (below.getBounds(), juce::Rectangle<int> (0, 33, 800, 30));
}

TEST_F (SxBoundsTextTest, WaitsForASiblingThatIsAddedLaterAndKeepsBoundsWhenItGoes)
{
    Family f (640, 480);
    f.child.setBounds (1, 2, 3, 4);
    // The text is well formed, so it is accepted and stored although nothing called panel exists
    // yet; until then the old bounds stand.
    ASSERT_TRUE (SxBoundsText::apply (f.child, "0, panel.bottom, left + panel.width, top + 10"));
    EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));

    auto panel = std::make_unique<juce::Component>();
    // ID and bounds are set before the panel is added, so the adding alone is enough to resolve
    // the waiting text.
    panel->setComponentID ("panel");
    panel->setBounds (0, 0, 200, 50);
    f.parent.addAndMakeVisible (*panel, -1);
    EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (0, 50, 200, 10));

    // Destroying the panel also takes it out of the parent. The resize that follows forces a new
    // evaluation with the name unresolved, and the last good bounds must survive it.
    panel.reset();
    f.parent.setSize (100, 100);
    EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (0, 50, 200, 10));
}

TEST_F (SxBoundsTextTest, OwnMovesAreKeptUntilTheParentChanges)
{
    Family f (800, 600);
    ASSERT_TRUE (SxBoundsText::apply (f.child, "(parent.width / 2) - (width / 2), -201, left + 600, top + 200"));
    f.child.setBounds (100, -120, 600, 200); // an animation step
    EXPECT_EQ (f.child.getY(), -120);

    // The change of the parent evaluates the text again: left becomes 500 - 300 = 200 and top
    // falls back from -120 to -201.
    f.parent.setSize (1000, 600);
    EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (200, -201, 600, 200));
}

TEST_F (SxBoundsTextTest, ReadBackAndReapplyWithOneTermReplaced)
{
    Family f (300, 400);
    ASSERT_TRUE (SxBoundsText::apply (f.child, "0, 10, left + parent.width, top + 45"));

    const auto terms = SxBoundsText::splitTerms (SxBoundsText::getText (f.child));
    ASSERT_EQ (terms.size(), 4);
    // The terms come without the space that followed the comma, so they can be joined again with
    // ", " without piling up blanks.
    EXPECT_EQ (terms[2], "left + parent.width");

    // The column layout's move: term 1, the new top, terms 3 and 4.
    const auto moved = terms[0] + SxBoundsText::format (", %d, ", { 120 }) + terms[2] + ", " + terms[3];
    ASSERT_TRUE (SxBoundsText::apply (f.child, moved));
    EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (0, 120, 300, 45));

    // Terms count from 0, so 3 is the bottom edge. The other three keep the wording of the last
    // applied text, including the top 120.
    ASSERT_TRUE (SxBoundsText::applyWithTerm (f.child, 3, "top + 20"));
    EXPECT_EQ (SxBoundsText::getText (f.child), "0, 120, left + parent.width, top + 20");
    EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (0, 120, 300, 20));

    f.parent.setSize (500, 400); // still live after the change
    EXPECT_EQ (f.child.getWidth(), 500);

    // Index 4 lies past the last term, and a component that never had a text has no terms to
    // replace; both are refused.
    EXPECT_FALSE (SxBoundsText::applyWithTerm (f.child, 4, "1"));
    juce::Component unplaced;
    EXPECT_FALSE (SxBoundsText::applyWithTerm (unplaced, 0, "1"));
}

TEST_F (SxBoundsTextTest, MalformedTextsAreRefusedAndChangeNothing)
{
    // Wrong numbers of terms, an empty term, an open bracket, a trailing comma, two names without
    // an operator and semicolons as separators.
    const char* texts[] = { "", "0, 0, 10", "0,, 10, 10", "0, 0, 10, 10, 5", "0, 0, left + (, 10",
                            "0, 0, 10, 10,", "a b, 0, 10, 10", "0; 0; 10; 10" };

    for (auto* text : texts)
    {
        Family f (100, 100);
        // A valid placement comes first, so that a refusal can be seen to leave both the stored
        // text and the bounds as they were.
        ASSERT_TRUE (SxBoundsText::apply (f.child, "1, 2, left + 3, top + 4"));
        EXPECT_FALSE (SxBoundsText::apply (f.child, text)) << text;
        EXPECT_EQ (SxBoundsText::getText (f.child), "1, 2, left + 3, top + 4") << text;
        EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (1, 2, 3, 4)) << text;
    }
}

TEST_F (SxBoundsTextTest, ExpressionsWithoutAFiniteValueKeepTheBounds)
{
    // These parse, so apply returns true; division by zero or an unknown name shows up during
    // evaluation and leaves the bounds untouched.
    const char* texts[] = { "0, 0, left + parent.width / 0, top + 10", "0, 0, left + 10, top + nosuchsymbol",
                            "0, 0, left + 10, top + (0 / 0)" };

    for (auto* text : texts)
    {
        Family f (100, 100);
        f.child.setBounds (4, 5, 6, 7);
        ASSERT_TRUE (SxBoundsText::apply (f.child, text)) << text;
        EXPECT_EQ (f.child.getBounds(), juce::Rectangle<int> (4, 5, 6, 7)) << text;
    }

    Family huge (100, 100);
    // 100 * 100000000 is beyond the range of a 32-bit int, so the edge is limited to 1000000
    // instead of overflowing.
    ASSERT_TRUE (SxBoundsText::apply (huge.child, "0, 0, left + parent.width * 100000000, top + 10"));
    EXPECT_EQ (huge.child.getBounds(), juce::Rectangle<int> (0, 0, 1000000, 10));
}

TEST_F (SxBoundsTextTest, NumbersAreFormattedWithoutTheLocale)
{
    // Under this locale a stream would write 1234567.5 as 1.234.567,5, which the expressions could
    // not take.
    struct CommaDecimals : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facet, so the new needs no delete.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimals));

    struct Case
    {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 is slightly more than 0.3 in binary and must be shortened; a tiny negative value
    // must not become "-0", and infinity becomes "0".
    const Case cases[] = { { 0.0, "0" }, { 12.0, "12" }, { -3.0, "-3" }, { 2.5, "2.5" }, { -0.125, "-0.125" },
                           { 1234567.0, "1234567" }, { 0.1 + 0.2, "0.3" }, { -0.0000001, "0" },
                           { std::numeric_limits<double>::infinity(), "0" } };

    for (const auto& c : cases)
        EXPECT_EQ (SxBoundsText::number (c.value), juce::String (c.text)) << c.text;

    EXPECT_EQ (SxBoundsText::format ("0, %d, left + parent.width, top + %d", { 1234, -5 }),
               "0, 1234, left + parent.width, top + -5");
    // A placeholder without a value stays in the text as it is.
    EXPECT_EQ (SxBoundsText::format ("%d, %d", { 7 }), "7, %d");

    Family f (1000, 100);
    // A decimal comma here would split 0,25 into two terms, making five, and apply would refuse
    // the text.
    ASSERT_TRUE (SxBoundsText::apply (f.child, "0, 0, left + parent.width * " + SxBoundsText::number (0.25) + ", top + 10"));
    EXPECT_EQ (f.child.getWidth(), 250);

    std::locale::global (previous);
}
