#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillet::imaging
{
/** A box of size (w, h) = picture size minus one fitted into (boxW, boxH)
    keeping the aspect, with integer division; guarded so that a 1-pixel
    side never divides by zero. The size returned has both sides >= 0. */
juce::Point<int> fitBox (int w, int h, int boxW, int boxH);
} // namespace quillet::imaging
