/*
 * Checks the look-and-feel classes for tooltips, sliders and scroll bars, partly by asking for
 * their measures and partly by painting off screen and sampling pixels. Each sample point is
 * chosen to lie clearly on one part, such as the frame, the fill, the track or the thumb. Colours
 * go through coloursMatch, with a wider tolerance where one is passed. Sliders and bars only point
 * to their look-and-feel, so the tests detach it once the snapshot is taken.
 */
#include "tests/ui/UiTestSupport.h"
#include "ui/SxMainLookAndFeel.h"
#include "ui/SxScrollerLookAndFeel.h"
#include "ui/SxSliderLookAndFeel.h"

using quillet::test::coloursMatch;
using quillet::test::GuiTest;

class SxLookAndFeelTest : public GuiTest {};

TEST_F (SxLookAndFeelTest, TooltipIsDarkGreyFramedInWhiteWithWhiteText)
{
    SxMainLookAndFeel lookAndFeel;
    const juce::String tip ("Zoom in to examine small details : keyboard (+)");
    const auto bounds = lookAndFeel.getTooltipBounds (tip, { 100, 100 }, { 0, 0, 1920, 1080 });
    const auto layout = SxMainLookAndFeel::layoutTooltip (tip);
    // The text has 4 pixels around it on each side, and fractions round up so that nothing is cut
    // off.
    EXPECT_EQ (bounds.getWidth(), (int) std::ceil (layout.getWidth() + 8.0f));
    EXPECT_EQ (bounds.getHeight(), (int) std::ceil (layout.getHeight() + 8.0f));
    // The tip starts 24 to the right of the pointer at (100, 100) and 6 below it.
    EXPECT_EQ (bounds.getPosition(), juce::Point<int> (124, 106));

    // Starts out transparent, so a pixel the painting missed would match neither white nor the
    // fill.
    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (image);
        lookAndFeel.drawTooltip (g, tip, image.getWidth(), image.getHeight());
    }

    const int w = image.getWidth(), h = image.getHeight();
    // White in all four corners means the frame is square, not rounded.
    for (auto p : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 }, { w / 2, 0 } })
        EXPECT_TRUE (coloursMatch (image.getPixelAt (p.x, p.y), juce::Colours::white)) << p.toString();

    // These points lie just inside the frame and clear of the text. Fill at (1, 1) means the frame
    // is one pixel thick.
    for (auto p : { juce::Point<int> (1, 1), { 2, h - 2 }, { w - 2, h - 2 }, { w - 3, 1 } })
        EXPECT_TRUE (coloursMatch (image.getPixelAt (p.x, p.y), SxMainLookAndFeel::tooltipFill())) << p.toString();

    // White text starting near (4, 3).
    int whiteInside = 0, leftmost = w;
    // Starts two pixels in, so the white frame is not counted as text. With no text at all,
    // leftmost would stay at w.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            if (coloursMatch (image.getPixelAt (x, y), juce::Colours::white, 8))
            {
                ++whiteInside;
                leftmost = juce::jmin (leftmost, x);
            }
    EXPECT_GT (whiteInside, 20);
    EXPECT_GE (leftmost, 4);
    // Allows up to 3 pixels beyond the margin of 4, as a glyph need not start right at its origin.
    EXPECT_LE (leftmost, 7);
}

TEST_F (SxLookAndFeelTest, LongTooltipsWrapAtThreeHundredPixels)
{
    SxMainLookAndFeel lookAndFeel;
    const juce::String tip ("Randomizes the Styles. This feature creates thousands of variations by switching "
                            "'Styles' and adjusting their settings.");
    // The short tip is the control: it stays on one line, so the wrapping below is due to the
    // length.
    const auto one = SxMainLookAndFeel::layoutTooltip ("Undo the last edit");
    const auto wrapped = SxMainLookAndFeel::layoutTooltip (tip);
    EXPECT_EQ (one.getNumLines(), 1);
    EXPECT_GT (wrapped.getNumLines(), 1);
    EXPECT_LE (wrapped.getWidth(), 300.0f);

    // Near the right and bottom edges the tip goes up and to the left of the pointer.
    const auto b = lookAndFeel.getTooltipBounds (tip, { 1800, 1000 }, { 0, 0, 1920, 1080 });
    // Unlike the tip at (100, 100), which opens down and to the right, the whole box must end
    // before the pointer in both directions.
    EXPECT_LT (b.getRight(), 1800);
    EXPECT_LT (b.getBottom(), 1000);
}

TEST_F (SxLookAndFeelTest, SliderLookAndFeelIsSharedAndPaintsItsTrack)
{
    auto& shared = SxSliderLookAndFeel::getSharedInstance();
    // Compares addresses, so it proves one object and not just two equal ones.
    EXPECT_EQ (&shared, &SxSliderLookAndFeel::getSharedInstance());
    EXPECT_EQ (shared.findColour (SxSliderLookAndFeel::colourSelectorTextColourId), juce::Colours::white);

    for (bool enabled : { true, false })
    {
        juce::Slider slider ("Taper Length");
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The slider's own track colours are made invisible, so the colours sampled below must
        // come from the look-and-feel.
        slider.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
        slider.setLookAndFeel (&shared);
        slider.setRange (0.0, 1.0);
        // Half the range splits the 200 pixel track near x = 100, so x = 30 is on the filled part
        // and x = 170 on the empty one.
        slider.setValue (0.5, juce::dontSendNotification);
        slider.setEnabled (enabled);
        slider.setSize (200, 20);

        const auto image = slider.createComponentSnapshot (slider.getLocalBounds());
        const auto filled = image.getPixelAt (30, 10);
        const auto empty = image.getPixelAt (170, 10);
        slider.setLookAndFeel (nullptr);

        EXPECT_TRUE (coloursMatch (filled, SxSliderLookAndFeel::filledTrackColour (enabled), 30)) << enabled;
        EXPECT_TRUE (coloursMatch (empty, SxSliderLookAndFeel::emptyTrackColour (enabled), 30)) << enabled;
        // The top row lies outside the track and must stay unpainted.
        EXPECT_TRUE (coloursMatch (image.getPixelAt (30, 0), juce::Colours::transparentBlack)) << enabled;
    }

    juce::Slider withBox;
    // The look-and-feel returns a new label that the caller owns; the unique pointer deletes it.
    std::unique_ptr<juce::Label> box (shared.createSliderTextBox (withBox));
    EXPECT_EQ (box->getFont().getHeight(), 11.0f);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
}

TEST_F (SxLookAndFeelTest, ScrollerShowsOnlyItsThumb)
{
    SxScrollerLookAndFeel lookAndFeel;
    // The default width is 0, so the bar below is given its width of 10 by hand.
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 0);

    juce::ScrollBar bar (true);
    bar.setLookAndFeel (&lookAndFeel);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::lime);
    bar.setSize (10, 200);
    bar.setRangeLimits (0.0, 100.0);
    // A quarter of the range is in view, so the thumb takes at most the top 50 of 200 pixels. That
    // puts y = 25 on it and y = 150 well below.
    bar.setCurrentRange (0.0, 25.0);
    EXPECT_EQ (lookAndFeel.getMinimumScrollbarThumbSize (bar), 20);
    EXPECT_EQ (lookAndFeel.getScrollbarButtonSize (bar), 12);

    const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
    bar.setLookAndFeel (nullptr);
    EXPECT_TRUE (coloursMatch (image.getPixelAt (3, 25), juce::Colours::lime, 6));         // the thumb
    EXPECT_TRUE (coloursMatch (image.getPixelAt (5, 150), juce::Colours::transparentBlack)); // no track
}
