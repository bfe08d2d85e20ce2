#pragma once

namespace juce { class Displays; }

namespace quillet::app
{
struct ContentSize
{
    int width = 0;
    int height = 0;
};

/** The main component's first size, from the width of the bounding box of the
    user areas of all displays: 30 % of it, kept between 1024 and 1920 wide,
    with a height of 65 % of that same 30 % and never less than 601. */
ContentSize initialContentSize (int totalUserAreaWidth);

/** On a work area (a display's user area) more than 1.5 times the smallest
    window (1024 x 660) each way, the first window takes 80 % of it; on a
    smaller one the size above stays (an empty result). */
ContentSize largeScreenWindowSize (int workAreaWidth, int workAreaHeight);

/** Width of the bounding box of the user areas of all displays. */
int totalUserAreaWidth (const juce::Displays& displays);
} // namespace quillet::app
