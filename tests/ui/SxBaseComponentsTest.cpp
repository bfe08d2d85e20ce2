/*
 * Checks the small painted building blocks of the interface: colour panels, borders, a rounded
 * panel, a spinner, a label, a stretched tile and the alert text. Most tests give a component a
 * size, paint it into an image and probe single pixels, because the size decides where rings,
 * outlines and joins fall. The spinner is checked through its transform and the label through its
 * measured width.
 */
#include "tests/ui/UiTestSupport.h"
#include "ui/ActivityIndicator.h"
#include "ui/ColorComponent.h"
#include "ui/HorizontalTileComponent.h"
#include "ui/SxAlertPaintComponent.h"
#include "ui/SxBorderComponent.h"
#include "ui/SxColorComponent.h"
#include "ui/SxColorWord.h"
#include "ui/SxLabel.h"
#include "ui/SxRoundedComponent.h"
#include "ui/WhiteTurquoiseThickBorderComponent.h"

using quillet::test::coloursMatch;
using quillet::test::GuiTest;
using quillet::test::snapshot;

class SxBaseComponentsTest : public GuiTest {};

TEST_F (SxBaseComponentsTest, ColourWordsHoldAlphaInTheLowByte)
{
    struct Case
    {
        uint32_t word;
        juce::Colour colour;
    };
    // The bytes of a word run blue, green, red, alpha from high to low. The greys and white read
    // the same in either colour order, so only the last case shows it: 0x30201080 has blue 0x30,
    // green 0x20, red 0x10 and alpha 0x80, which JUCE holds as 0x80102030. The casts pick the
    // constructor with a whole number alpha; as a float, 0x80 would be clamped to opaque.
    const Case cases[] = { { 0xFFFFFFFFu, juce::Colours::white },
                           { 0x414141FFu, juce::Colour (65, 65, 65) },
                           { 0x343434FFu, juce::Colour (52, 52, 52) },
                           { 0x4D4D4DFFu, juce::Colour (77, 77, 77) },
                           { 0x30201080u, juce::Colour ((juce::uint8) 0x10, 0x20, 0x30, (juce::uint8) 0x80) } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (SxColorWord::toColour (c.word).getARGB(), c.colour.getARGB());
        EXPECT_EQ (SxColorWord::fromColour (c.colour), c.word);

        SxColorComponent panel ("panel");
        panel.setSize (6, 4);
        panel.setColour (c.word);
        EXPECT_EQ (panel.getColourWord(), c.word);
        // Pixels are compared with a tolerance since JUCE's ARGB images store colours multiplied
        // by their alpha, which rounds the half transparent case.
        EXPECT_TRUE (coloursMatch (snapshot (panel).getPixelAt (3, 2), c.colour));
    }

    // A panel that was never given a colour paints white.
    SxColorComponent plain ("plain");
    plain.setSize (3, 3);
    EXPECT_TRUE (coloursMatch (snapshot (plain).getPixelAt (1, 1), juce::Colours::white));

    ColorComponent body ("body", juce::Colour (32, 32, 32));
    body.setSize (3, 3);
    EXPECT_TRUE (coloursMatch (snapshot (body).getPixelAt (2, 2), juce::Colour (32, 32, 32)));
}

TEST_F (SxBaseComponentsTest, BordersPaintTheirRings)
{
    const auto clear = juce::Colours::transparentBlack;
    const auto turquoise = juce::Colour (78, 191, 208);

    SxBorderComponent border ("border", juce::Colours::red);
    border.setSize (20, 12);
    const auto b = snapshot (border);

    WhiteTurquoiseThickBorderComponent frame ("frame");
    frame.setSize (20, 12);
    const auto f = snapshot (frame);

    struct Probe
    {
        // Refers to the snapshots above and does not copy them, so both must outlive the table.
        const juce::Image& image;
        int x, y;
        juce::Colour expected;
    };
    // In a 20 by 12 image the last pixel is (19, 11). The plain border is one red and one black
    // pixel, so (2, 2) is already clear. The thick one is two white and two turquoise: (17, 9) is
    // the third pixel in from the right and bottom, so turquoise, and (4, 4) is the first clear
    // one. Probes at both corners catch a ring that is off by one on the far sides.
    const Probe probes[] = {
        { b, 0, 0, juce::Colours::red },   { b, 19, 11, juce::Colours::red }, { b, 10, 0, juce::Colours::red },
        { b, 1, 1, juce::Colours::black }, { b, 18, 10, juce::Colours::black }, { b, 2, 2, clear },
        { f, 0, 0, juce::Colours::white }, { f, 1, 1, juce::Colours::white }, { f, 18, 10, juce::Colours::white },
        { f, 2, 2, turquoise },           { f, 3, 5, turquoise },           { f, 17, 9, turquoise },
        { f, 4, 4, clear },               { f, 10, 6, clear },
    };

    for (const auto& p : probes)
        EXPECT_TRUE (coloursMatch (p.image.getPixelAt (p.x, p.y), p.expected)) << p.x << "," << p.y;
}

TEST_F (SxBaseComponentsTest, RoundedPanelOutlineFollowsItsFlags)
{
    struct Case
    {
        int width, height;
        bool shadow;
        juce::Rectangle<float> outline;
        bool hasShadowImage;
    };
    // Without a shadow the outline is inset by 2 on each side: 200 - 4 = 196. With one the inset
    // is 30, to leave room for it: 200 - 60 = 140. A size that falls below zero is held at 0, as
    // with 59 - 60, and an outline that is empty in either direction gets neither a path nor a
    // shadow image.
    const Case cases[] = {
        { 200, 150, false, { 2, 2, 196, 146 }, false },
        { 200, 150, true, { 30, 30, 140, 90 }, true },
        { 59, 200, true, { 30, 30, 0, 140 }, false },
        { 200, 40, true, { 30, 30, 140, 0 }, false },
        { 3, 3, false, { 2, 2, 0, 0 }, false },
    };

    for (const auto& c : cases)
    {
        SxRoundedComponent panel ("panel", true, c.shadow, true);
        panel.setSize (c.width, c.height);
        EXPECT_EQ (panel.getOutlineRectangle(), c.outline) << c.width << "x" << c.height;
        EXPECT_EQ (panel.getShadowImage().isValid(), c.hasShadowImage) << c.width << "x" << c.height;
        EXPECT_EQ (panel.getOutlinePath().isEmpty(), c.outline.isEmpty());
    }
}

TEST_F (SxBaseComponentsTest, RoundedPanelShadowIsRenderedOnceAndKept)
{
    SxRoundedComponent panel ("panel", false, true, false);
    EXPECT_FALSE (panel.getShadowImage().isValid());

    panel.setSize (40, 40); // too small: no outline, so no shadow yet
    EXPECT_FALSE (panel.getShadowImage().isValid());

    panel.setSize (200, 160);
    ASSERT_TRUE (panel.getShadowImage().isValid());
    // The image covers the whole component, not just the outline, because the shadow lies in the
    // 30 pixel margin. The panel's top edge is at y = 30, so the probes at 28, 20 and 1 move
    // steadily away from it.
    EXPECT_EQ (panel.getShadowImage().getBounds(), juce::Rectangle<int> (200, 160));
    const auto& shadow = panel.getShadowImage();
    EXPECT_TRUE (coloursMatch (shadow.getPixelAt (100, 20).withAlpha (1.0f), juce::Colours::black)); // black
    EXPECT_GT (shadow.getPixelAt (100, 20).getAlpha(), 5);   // above the panel,
    EXPECT_GT (shadow.getPixelAt (100, 28).getAlpha(), shadow.getPixelAt (100, 20).getAlpha()); // darker nearer
    EXPECT_LT (shadow.getPixelAt (100, 1).getAlpha(), 10);   // fading out towards the edge

    // Growing the panel must not render the shadow again, so the image keeps the size of the first
    // one that was valid.
    panel.setSize (300, 300);
    EXPECT_EQ (panel.getShadowImage().getBounds(), juce::Rectangle<int> (200, 160));
}

TEST_F (SxBaseComponentsTest, RoundedPanelPaintsFillHeaderInnerAndStroke)
{
    const auto fill = juce::Colour::greyLevel (0.21f);
    const auto innerFill = juce::Colour::greyLevel (0.24f);
    const auto header = juce::Colour (77, 77, 77);

    // With all flags off the header area at y = 15 has the same fill as the middle; the corner
    // lies outside the rounded outline and stays clear.
    SxRoundedComponent plain ("plain", false, false, false);
    plain.setSize (200, 150);
    const auto p = snapshot (plain);
    EXPECT_TRUE (coloursMatch (p.getPixelAt (100, 75), fill));
    EXPECT_TRUE (coloursMatch (p.getPixelAt (100, 15), fill));
    EXPECT_TRUE (coloursMatch (p.getPixelAt (0, 0), juce::Colours::transparentBlack));
    // The stroke: white at 0.8 over the grey at the outline's edge.
    EXPECT_TRUE (coloursMatch (p.getPixelAt (100, 2), fill.overlaidWith (juce::Colours::white.withAlpha (0.8f))));

    // The first and last flags add the header and the lighter inner well. The well does not reach
    // the sides or the bottom, where the panel's own fill must still show.
    SxRoundedComponent full ("full", true, false, true);
    full.setSize (200, 150);
    const auto f = snapshot (full);
    EXPECT_TRUE (coloursMatch (f.getPixelAt (100, 15), header));
    EXPECT_TRUE (coloursMatch (f.getPixelAt (100, 75), innerFill));
    EXPECT_TRUE (coloursMatch (f.getPixelAt (12, 75), fill)); // left of the inner well
    EXPECT_TRUE (coloursMatch (f.getPixelAt (100, 135), fill)); // below it
}

// One turn takes 16 ticks of 22.5 degrees, or 800 ms at 50 ms a tick. A tick applies the current
// step's angle and then moves on, so the first one shows 0 degrees.
TEST_F (SxBaseComponentsTest, SpinnerIsBackAtItsStartAngleAfterSixteenTicks)
{
    juce::Component parent;
    parent.setSize (300, 300);
    ActivityIndicator spinner;
    parent.addAndMakeVisible (spinner);
    spinner.setBounds (65, 15, 100, 100);
    spinner.start();
    EXPECT_TRUE (spinner.isTimerRunning());
    EXPECT_EQ (spinner.getTimerInterval(), 50);

    std::vector<juce::AffineTransform> seen;
    // The ticks are called by hand, so the test does not wait for the timer. 17 calls go one past
    // the full turn, which leaves the step at 17 - 16 = 1.
    for (int tick = 0; tick < 17; ++tick)
    {
        spinner.timerCallback();
        seen.push_back (spinner.getTransform());
    }

    EXPECT_TRUE (seen[0].isIdentity());
    // Exact identity is asked for, so the angle has to come from a step that wraps round; adding
    // up small rotations would leave a rounding error.
    EXPECT_TRUE (seen[16].isIdentity());
    EXPECT_EQ (spinner.getStep(), 1);

    // Quarter of the way round after four ticks from the start, about the centre.
    const auto quarter = seen[4];
    const juce::Point<float> centre (115.0f, 65.0f);
    EXPECT_NEAR (centre.transformedBy (quarter).x, centre.x, 1.0e-3f);
    // The point 50 pixels to the right of the centre must land 50 below it, at y = 65 + 50 = 115.
    // As y grows downwards this is a clockwise turn; the other direction would give 15.
    EXPECT_NEAR (juce::Point<float> (165.0f, 65.0f).transformedBy (quarter).y, 115.0f, 1.0e-3f);

    spinner.setStopped (true);
    EXPECT_FALSE (spinner.isTimerRunning());
    EXPECT_TRUE (spinner.getTransform().isIdentity());
    // A tick that arrives after the stop must not turn the spinner again.
    spinner.timerCallback();
    EXPECT_TRUE (spinner.getTransform().isIdentity());

    spinner.setStopped (false);
    spinner.start();
    // Starting again begins at step 0 and does not resume where the last run ended.
    EXPECT_EQ (spinner.getStep(), 0);
    spinner.stop();
    EXPECT_FALSE (spinner.isTimerRunning());
}

TEST_F (SxBaseComponentsTest, LabelTextWidthIncludesTheLeftInset)
{
    SxLabel label ("SxLabelSliderLabel", "Taper Length");
    label.setFont (juce::Font (12.0f));
    // The order is top, left, bottom, right. The width below adds only the 7 on the left; the 5 on
    // the right is not counted.
    label.setBorderSize ({ 1, 7, 1, 5 });
    EXPECT_EQ (label.getName(), "SxLabelSliderLabel");
    EXPECT_EQ (label.getText(), "Taper Length");
    EXPECT_EQ (label.getTextWidth(), juce::Font (12.0f).getStringWidth ("Taper Length") + 7);
}

TEST_F (SxBaseComponentsTest, TileStretchesTheMiddleBetweenNaturalEnds)
{
    // Makes a plain image 4 pixels high. The tile is 20 high, so the images must stretch downwards
    // while the ends keep their width.
    auto solid = [] (int w, juce::Colour c)
    {
        juce::Image image (juce::Image::ARGB, w, 4, true);
        image.clear (image.getBounds(), c);
        return image;
    };

    HorizontalTileComponent tile (solid (10, juce::Colours::red), solid (2, juce::Colours::lime), solid (6, juce::Colours::blue));
    tile.setSize (100, 20);
    const auto t = snapshot (tile);
    // The left end covers columns 0 to 9 and the right end 94 to 99, leaving 84 columns for the
    // middle image of 2. The middle is probed one pixel away from each join, where scaling could
    // blend the colours.
    EXPECT_TRUE (coloursMatch (t.getPixelAt (0, 10), juce::Colours::red));
    EXPECT_TRUE (coloursMatch (t.getPixelAt (9, 19), juce::Colours::red));
    EXPECT_TRUE (coloursMatch (t.getPixelAt (11, 0), juce::Colours::lime));
    EXPECT_TRUE (coloursMatch (t.getPixelAt (92, 10), juce::Colours::lime));
    EXPECT_TRUE (coloursMatch (t.getPixelAt (94, 10), juce::Colours::blue));
    EXPECT_TRUE (coloursMatch (t.getPixelAt (99, 10), juce::Colours::blue));

    // The ends need 10 + 6 = 16 pixels but only 8 are there, so just the outermost pixels are
    // checked.
    tile.setSize (8, 20); // narrower than the ends: they share it
    const auto n = snapshot (tile);
    EXPECT_TRUE (coloursMatch (n.getPixelAt (0, 5), juce::Colours::red));
    EXPECT_TRUE (coloursMatch (n.getPixelAt (7, 5), juce::Colours::blue));
}

TEST_F (SxBaseComponentsTest, AlertTextIsDrawnInLightGreyFromTheLeft)
{
    SxAlertPaintComponent message ("message", "Quillet Art could not open this file.");
    message.setSize (420, 90);
    const auto image = snapshot (message);

    // Both start at values that fail the checks below, so a component that draws no text cannot
    // pass.
    int brightest = 0, leftmostInk = image.getWidth();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 250)
            {
                brightest = juce::jmax (brightest, (int) c.getRed());
                EXPECT_TRUE (coloursMatch (c, SxAlertPaintComponent::textColour(), 4));
                leftmostInk = juce::jmin (leftmostInk, x);
            }

    EXPECT_EQ (brightest, 250);
    EXPECT_LT (leftmostInk, 4);
}
