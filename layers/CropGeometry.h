#pragma once

#include "imaging/InclusiveRect.h"

#include <juce_graphics/juce_graphics.h>

/** The crop panel's arithmetic, free of any component: where the photo is
    drawn, the crop rectangle as fractions of the photo and back, the square
    mode, the corner drags and moves, and the pixels Apply takes. Component
    rectangles are inclusive (right and bottom belong to them). */
namespace quillet::crop
{
/** Aspect modes of the segment bar. */
constexpr int customMode = 0;
constexpr int squareMode = 1;

/** Drag modes picked by a press. */
enum DragMode
{
    dragNone = 0,
    dragTopLeft = 1,
    dragTopRight = 2,
    dragBottomLeft = 3,
    dragBottomRight = 4,
    dragMove = 5
};

/** How near a corner a press must be to take it, and how close a dragged
    corner may come to the opposite edges. */
constexpr float cornerReach = 20.0f;
constexpr float smallestSide = 20.0f;

/** Where a photoWidth x photoHeight photo is drawn in a component of that
    size: fitted with the photo's aspect, inside a margin, centred. */
InclusiveRect layoutImageRect (int componentWidth, int componentHeight, int photoWidth, int photoHeight);

/** The crop rectangle as fractions of the image rectangle. A side of the
    image rectangle with no extent counts as whole (0 to 1). */
InclusiveRect toNormalised (const InclusiveRect& crop, const InclusiveRect& image);
InclusiveRect fromNormalised (const InclusiveRect& normalised, const InclusiveRect& image);

/** The centred square whose side is 80 % of the photo's shorter side, as fractions. */
InclusiveRect squareNormalised (const InclusiveRect& image);

/** Custom keeps the size; Square makes both sides the smaller one. */
juce::Point<float> constrainSize (int mode, float width, float height);

/** What a press at p takes: a corner within reach (top-left, top-right,
    bottom-left, bottom-right first), else the whole rectangle when p is
    inside it, else nothing. */
DragMode dragModeAt (const InclusiveRect& crop, juce::Point<float> p);

/** The crop rectangle after the pointer went to p during a drag. last is
    the previous pointer position and becomes the clamped p. Corners stop
    smallestSide short of the opposite edges; moves stay inside the image. */
InclusiveRect dragTo (const InclusiveRect& crop, const InclusiveRect& image, DragMode drag, int mode,
                      juce::Point<float> p, juce::Point<float>& last);

/** The photo pixels a normalised rectangle takes from a width x height photo:
    at least one pixel, always inside the photo. */
juce::Rectangle<int> sourcePixels (int width, int height, const InclusiveRect& normalised);

/** The rectangle with its sides kept inside [0, 1]. */
InclusiveRect clampNormalised (const InclusiveRect& normalised);
} // namespace quillet::crop
