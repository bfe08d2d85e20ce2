/*
 * Does the crop arithmetic as functions without stored state; the one value carried between calls
 * is the last pointer position, which the caller keeps for dragTo. layoutImageRect places the
 * photo, and such a rectangle is both the reference for the fractions and the boundary for drags.
 * dragModeAt picks the mode that dragTo then applies to the crop. sourcePixels turns the fractions
 * into photo pixels, independent of the size on screen.
 */
#include "layers/CropGeometry.h"

#include "imaging/FitBox.h"

#include <algorithm>
#include <cmath>

namespace quillet::crop
{
namespace
{
/** Whole pixels a side of the image rectangle spans, minus one: the
    divisor of the fractions. */
int spanOf (float low, float high) { return std::max (0, (int) (high - low + 1.0f) - 1); }

// The low bound is applied last, so it wins if the bounds cross; NaN also comes out as low.
float clampInto (float value, float low, float high) { return std::max (low, std::min (value, high)); }

juce::Point<float> clampInto (juce::Point<float> p, const InclusiveRect& image)
{
    return { clampInto (p.x, image.left, image.right), clampInto (p.y, image.top, image.bottom) };
}

InclusiveRect centred (float width, float height, int componentWidth, int componentHeight)
{
    // Whole pixels, so that fractions of the photo and component positions
    // map onto each other exactly.
    width = std::floor (width);
    height = std::floor (height);
    // The sides are inclusive, hence the minus one: a width of 100 in a component of 120 gives
    // 9.5, floored to 9, so the photo covers pixels 9 to 109 with 9 free before it and 10 after.
    const float left = std::floor (((float) componentWidth - 1.0f - width) / 2.0f);
    const float top = std::floor (((float) componentHeight - 1.0f - height) / 2.0f);
    return { left, top, left + width, top + height };
}

float clampUnit (float value)
{
    if (! (value > 0.0f)) // NaN too
        return 0.0f;
    return std::min (value, 1.0f);
}
} // namespace

InclusiveRect layoutImageRect (int componentWidth, int componentHeight, int photoWidth, int photoHeight)
{
    // Also keeps the divisions below away from zero.
    if (componentWidth <= 0 || componentHeight <= 0 || photoWidth <= 0 || photoHeight <= 0)
        return {};

    const float scale = std::min ((float) componentWidth / (float) photoWidth, (float) componentHeight / (float) photoHeight);
    // Offsets of the last pixel, not pixel counts: an 800 x 400 photo in a 400 x 300 component has
    // scale 0.5 and a box of 399 by 199.
    const int boxWidth = (int) (scale * (float) photoWidth) - 1;
    const int boxHeight = (int) (scale * (float) photoHeight) - 1;
    const auto fitted = quillet::imaging::fitBox (photoWidth - 1, photoHeight - 1, boxWidth, boxHeight);

    // A margin around the photo so the corner handles stay grabbable; the
    // longer side gets 10 pixels, the shorter its share of them.
    const float aspect = (float) photoWidth / (float) photoHeight;
    // An aspect of 2 gives margins of 10 across and 5 down; an aspect of 0.5 gives 5 and 10.
    const float marginX = aspect < 1.0f ? 10.0f * aspect : 10.0f;
    const float marginY = aspect < 1.0f ? 10.0f : 10.0f / aspect;
    const float width = (float) fitted.x - 2.0f * marginX;
    const float height = (float) fitted.y - 2.0f * marginY;
    if (width >= 0.0f && height >= 0.0f)
        return centred (width, height, componentWidth, componentHeight);

    // Too small for the margin: a smaller photo instead.
    return centred ((float) fitted.x * 0.85f, (float) fitted.y * 0.85f, componentWidth, componentHeight);
}

// The right and bottom fractions are measured back from the far edge, so a crop that ends on the
// image's edge gives exactly 1 even where spanOf dropped a fraction. With an image from 10 to 110,
// a crop from 35 to 85 becomes 0.25 to 0.75.
InclusiveRect toNormalised (const InclusiveRect& crop, const InclusiveRect& image)
{
    const int w = spanOf (image.left, image.right);
    const int h = spanOf (image.top, image.bottom);
    InclusiveRect n { 0.0f, 0.0f, 1.0f, 1.0f };
    if (w > 0)
    {
        n.left = (crop.left - image.left) / (float) w;
        n.right = 1.0f - (image.right - crop.right) / (float) w;
    }
    if (h > 0)
    {
        n.top = (crop.top - image.top) / (float) h;
        n.bottom = 1.0f - (image.bottom - crop.bottom) / (float) h;
    }
    return n;
}

// Undoes toNormalised: 0.25 to 0.75 of an image from 10 to 110 is 35 to 85 again. Both sides are
// measured from the low edge here, so the round trip relies on whole-pixel image sides, as centred
// makes them. A side without extent keeps the image's own edges.
InclusiveRect fromNormalised (const InclusiveRect& normalised, const InclusiveRect& image)
{
    const int w = spanOf (image.left, image.right);
    const int h = spanOf (image.top, image.bottom);
    InclusiveRect crop = image;
    if (w > 0)
    {
        crop.left = image.left + normalised.left * (float) w;
        crop.right = image.left + normalised.right * (float) w;
    }
    if (h > 0)
    {
        crop.top = image.top + normalised.top * (float) h;
        crop.bottom = image.top + normalised.bottom * (float) h;
    }
    return crop;
}

InclusiveRect squareNormalised (const InclusiveRect& image)
{
    const int width = std::max (1, image.truncatedWidth());
    const int height = std::max (1, image.truncatedHeight());
    // The fractions differ per axis because each is relative to its own side. For 200 x 100 the
    // ratio is 0.5 and half is 0.2, giving 0.3 to 0.7 across and 0.1 to 0.9 down: 80 pixels each
    // way.
    const float heightOverWidth = 1.0f / ((float) width / (float) height);
    if (heightOverWidth >= 1.0f)
    {
        const float half = 0.79999995f / heightOverWidth * 0.5f;
        return { 0.1f, 0.5f - half, 0.9f, 0.5f + half };
    }
    const float half = heightOverWidth * 0.79999995f * 0.5f;
    return { 0.5f - half, 0.1f, 0.5f + half, 0.9f };
}

juce::Point<float> constrainSize (int mode, float width, float height)
{
    if (mode != squareMode)
        return { width, height };
    const float side = std::min (width, height);
    return { side, side };
}

DragMode dragModeAt (const InclusiveRect& crop, juce::Point<float> p)
{
    const juce::Point<float> corners[] { { crop.left, crop.top },
                                         { crop.right, crop.top },
                                         { crop.left, crop.bottom },
                                         { crop.right, crop.bottom } };
    const DragMode modes[] { dragTopLeft, dragTopRight, dragBottomLeft, dragBottomRight };
    // The reach is a circle, so a press just outside the crop can still take a corner: with a
    // corner at (12, 16), a press at (0, 0) is exactly 20 away and counts. Where two corners are
    // in reach, the earlier one wins, even if the other is nearer.
    for (int i = 0; i < 4; ++i)
        if (corners[i].getDistanceFrom (p) <= cornerReach)
            return modes[i];
    if (p.x >= crop.left && p.x <= crop.right && p.y >= crop.top && p.y <= crop.bottom)
        return dragMove;
    return dragNone;
}

InclusiveRect dragTo (const InclusiveRect& crop, const InclusiveRect& image, DragMode drag, int mode,
                      juce::Point<float> p, juce::Point<float>& last)
{
    if (drag == dragNone)
        return crop;

    // Pointer travel beyond the image counts for nothing, and since last receives this clamped
    // point, a move picks up from the image's edge when the pointer comes back.
    p = clampInto (p, image);
    auto moved = crop;
    switch (drag)
    {
        case dragTopLeft:
        {
            // The opposite corner is the anchor, here and in the three cases below. With crop
            // right and bottom at 100 and the pointer at (90, 50), the corner becomes (80, 50) and
            // the size 20 x 50; square mode cuts that to 20 x 20, so left and top both end at 80.
            // Sizes only shrink after the clamp, so the new corner cannot leave the image.
            const auto corner = clampInto ({ std::min (p.x, crop.right - smallestSide), std::min (p.y, crop.bottom - smallestSide) }, image);
            const auto size = constrainSize (mode, crop.right - corner.x, crop.bottom - corner.y);
            moved.left = crop.right - size.x;
            moved.top = crop.bottom - size.y;
            break;
        }
        case dragTopRight:
        {
            const auto corner = clampInto ({ std::max (p.x, crop.left + smallestSide), std::min (p.y, crop.bottom - smallestSide) }, image);
            const auto size = constrainSize (mode, corner.x - crop.left, crop.bottom - corner.y);
            moved.right = crop.left + size.x;
            moved.top = crop.bottom - size.y;
            break;
        }
        case dragBottomLeft:
        {
            const auto corner = clampInto ({ std::min (p.x, crop.right - smallestSide), std::max (p.y, crop.top + smallestSide) }, image);
            const auto size = constrainSize (mode, crop.right - corner.x, corner.y - crop.top);
            moved.left = crop.right - size.x;
            moved.bottom = crop.top + size.y;
            break;
        }
        case dragBottomRight:
        {
            const auto corner = clampInto ({ std::max (p.x, crop.left + smallestSide), std::max (p.y, crop.top + smallestSide) }, image);
            const auto size = constrainSize (mode, corner.x - crop.left, corner.y - crop.top);
            moved.right = crop.left + size.x;
            moved.bottom = crop.top + size.y;
            break;
        }
        case dragMove:
        {
            // The step is shortened, not the rectangle, so a move keeps the crop's size. With 5
            // pixels free on the left, a step of -8 becomes -5.
            auto d = p - last;
            if (crop.left + d.x < image.left)
                d.x = image.left - crop.left;
            if (crop.right + d.x > image.right)
                d.x = image.right - crop.right;
            if (crop.top + d.y < image.top)
                d.y = image.top - crop.top;
            if (crop.bottom + d.y > image.bottom)
                d.y = image.bottom - crop.bottom;
            moved = { crop.left + d.x, crop.top + d.y, crop.right + d.x, crop.bottom + d.y };
            break;
        }
        case dragNone:
            break;
    }
    last = p;
    return moved;
}

InclusiveRect clampNormalised (const InclusiveRect& n)
{
    return { clampUnit (n.left), clampUnit (n.top), clampUnit (n.right), clampUnit (n.bottom) };
}

juce::Rectangle<int> sourcePixels (int width, int height, const InclusiveRect& normalised)
{
    if (width <= 0 || height <= 0)
        return {};
    const auto n = clampNormalised (normalised);
    // A left fraction of 1 on a 100 pixel photo would give x = 100; capping it at 99 leaves room
    // for one pixel and keeps the upper limit of jlimit at 1 or more.
    const int x = std::min ((int) ((float) width * n.left), width - 1);
    const int y = std::min ((int) ((float) height * n.top), height - 1);
    // Taken from the difference of the fractions, so 0.25 to 0.75 of 101 pixels is x = 25 and w =
    // 50. Sides in reverse order give a negative size, which is raised to 1.
    const int w = juce::jlimit (1, width - x, (int) ((float) width * (n.right - n.left)));
    const int h = juce::jlimit (1, height - y, (int) ((float) height * (n.bottom - n.top)));
    return { x, y, w, h };
}
} // namespace quillet::crop
