#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** The fixed bitmaps of the controls, drawn once in code at twice their
    on-screen size (they are drawn at half their pixel size where the
    controls say so) and kept in JUCE's image cache. */
class SxControlImages
{
public:
    /** The image kept in JUCE's cache under the key, drawn by `draw` the first
        time. Keys are the toolkit's own: controls below 1000, panels from
        1000 up. */
    static juce::Image cached (int key, int width, int height, const std::function<void (juce::Graphics&)>& draw);

    /** The box of a checkbox, 30 x 30. */
    static juce::Image checkbox (bool checked);

    /** A segment's pieces: a 12-px wide rounded bar whose left 6 columns are
        the left end, right 6 the right end, and column 6 the stretchable
        middle. The large set is 54 px high (for bars of 27 px and more),
        the small set 44 px. */
    static juce::Image segment (bool large, bool selected);

    /** The default background of a pop-over list item, 64 x 32. */
    static juce::Image popoverItem();
    /** The line between pop-over items, 64 x 2 (drawn at half height). */
    static juce::Image popoverSeparator();

    /** The count badge of a notify button, 32 x 32 (shown at 16 x 16). */
    static juce::Image badge();

    /** The "Done" button of a full-window panel, 142 x 44 (shown at 71 x 22). */
    static juce::Image doneButton();

    /** One set of a three-slice button: ends 24 px wide (shown at half width),
        a 2-px middle, 44 px high. */
    struct ThreeSlice
    {
        juce::Image left, middle, right;
    };
    static ThreeSlice threeSlice (bool pressed);

    /** The scroll arrows of a scrolling segment bar, 60 x 54. */
    static juce::Image arrow (bool pointsLeft);

    /** A bar decoration: a 4 x 4 tile of one colour (stretched). */
    static juce::Image strip (juce::Colour colour);

    /** Draws a rounded bar with a top-to-bottom gradient, as the segment and
        three-slice images are made. */
    static void drawBar (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                         juce::Colour top, juce::Colour bottom, juce::Colour outline);
};
