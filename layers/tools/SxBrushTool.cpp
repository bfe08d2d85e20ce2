/*
 * Turns pointer events into stamps on the owner's mask and keeps a ring cursor that follows brush
 * size and zoom. A press stamps once, a drag stamps at even steps from lastPosition, and a release
 * stamps only if no drag did, then reports the finished stroke. The rectangles touched are sent to
 * toolOwner for rendering and joined in dragRegion. A second pointer stops the painting until no
 * pointer is left down.
 */
#include "layers/tools/SxBrushTool.h"

#include "imaging/SxImageAlphaByte.h"
#include "layers/tools/SxBrush.h"
#include "layers/tools/SxBrushToolCallback.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "layers/tools/SxToolView.h"

#include <cmath>

namespace
{
    /** Spacing used when the owner gives none that can be walked. */
    constexpr float fallbackSpacing = 1.0f;

    // An unset rectangle adds nothing, so a union can be built up starting from the unset marker.
    InclusiveRect unionOf (const InclusiveRect& a, const InclusiveRect& b)
    {
        if (a.isUnset())
            return b;
        if (b.isUnset())
            return a;
        return { juce::jmin (a.left, b.left), juce::jmin (a.top, b.top),
                 juce::jmax (a.right, b.right), juce::jmax (a.bottom, b.bottom) };
    }
} // namespace

SxBrushTool::SxBrushTool (const juce::String& name, const juce::Image& normalImage, const juce::Image& overImage,
                          const juce::Image& downImage, int kindToUse)
    : SxTool (name, normalImage, overImage, downImage), kind (kindToUse)
{
    rebuildBrush();
}

SxBrushTool::~SxBrushTool() = default;

void SxBrushTool::rebuildBrush()
{
    // The stamp's diameter is cut to whole pixels, 40.9 to 40, while size keeps its fraction for
    // the ring.
    brush = std::make_unique<SxBrush> ((float) (int) size, hardness, opacity);
    brush->makeStamp();
}

void SxBrushTool::setBrushSize (float newSize)
{
    // NaN and infinity are ignored and the old brush stays; converting them to int in rebuildBrush
    // would be undefined.
    if (! std::isfinite (newSize))
        return;
    size = newSize;
    rebuildBrush();
    if (active && view != nullptr)
        viewChanged();
}

void SxBrushTool::setBrushOpacity (float newOpacity)
{
    if (! std::isfinite (newOpacity))
        return;
    opacity = newOpacity;
    rebuildBrush();
    // Opacity plays no part in ringPixels, so the cursor is rebuilt here only if something else
    // changed its side.
    if (active && view != nullptr)
        viewChanged();
}

//==============================================================================
// The ring cursor

void SxBrushTool::setActive (bool shouldBeActive)
{
    // A cursor built for another view or zoom is not reused after a pause.
    ringSide = -1;
    SxTool::setActive (shouldBeActive);
    viewChanged();
}

// Size 50, hardness 1 and zoom 1 give 0.85 x 50 = 42.5, cut to 42 and doubled to 84. The negated
// test also turns NaN into 0, and the cap keeps the conversion and the doubling within int.
int SxBrushTool::ringPixels (float brushSize, float brushHardness, float zoom)
{
    const float f = 1.0f - juce::jmin (0.15f, 0.15f * brushHardness);
    const float side = f * brushSize * zoom;
    if (! (side >= 0.0f))
        return 0;
    return 2 * (int) juce::jmin (side, 1.0e6f);
}

// The white line covers the middle of the wider dark one, leaving a dark rim on both sides so the
// ring shows on light and dark pictures. The inset of 2 keeps the 4-pixel line inside the image.
juce::Image SxBrushTool::makeRingImage (int side)
{
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> ring (2.0f, 2.0f, (float) side - 4.0f, (float) side - 4.0f);
    g.setColour (juce::Colour ((uint8_t) 0, (uint8_t) 0, (uint8_t) 0, (uint8_t) 100));
    g.drawEllipse (ring, 4.0f);
    g.setColour (juce::Colours::white);
    g.drawEllipse (ring, 2.0f);
    return image;
}

void SxBrushTool::viewChanged()
{
    if (view == nullptr || ! active)
        return;

    // The ring image is twice the cursor's resolution.
    const int side = juce::jmax (8, ringPixels (size, hardness, view->getZoom()));
    if (side == ringSide)
        return;
    // Stored before the cross-hair branch, so repeated calls at an unchanged large size also
    // return early.
    ringSide = side;

    // A side of 1024 is 512 points and still gets a ring; 1026 gets the cross-hair.
    if (side / 2 > largestRingPoints)
    {
        view->getViewComponent().setMouseCursor (juce::MouseCursor::CrosshairCursor);
        return;
    }
    const int hotSpot = (int) (0.25f * (float) side + 2.0f);
    view->getViewComponent().setMouseCursor (juce::MouseCursor (juce::ScaledImage (makeRingImage (side), 2.0),
                                                                { hotSpot, hotSpot }));
}

//==============================================================================
// Painting

juce::Point<float> SxBrushTool::picturePosition (const SxToolEvent& e) const
{
    // The view's conversion comes first because mapPoint expects a picture point. Without a view
    // the event's position is used as it is.
    auto position = view != nullptr ? view->viewToPicture (e.position) : e.position;
    if (owner != nullptr)
        position = owner->mapPoint (position);
    return position;
}

InclusiveRect SxBrushTool::stampAt (juce::Point<float> position, float pressure)
{
    const auto& stamp = brush->getStamp();
    if (auto* mask = owner != nullptr ? owner->getMask() : nullptr)
    {
        if (kind == restoringKind)
            stampRestore (*mask, position, restoringAmount (opacity, pressure), stamp);
        else
            stampRemove (*mask, position, removingOpacityByte (opacity, pressure), stamp);
    }
    // The rectangle is returned even when there is no mask and nothing was painted.
    return stampRectangle (position, stamp);
}

void SxBrushTool::addToDragRegion (const InclusiveRect& rect)
{
    dragRegion = unionOf (dragRegion, rect);
}

void SxBrushTool::renderRegion (const InclusiveRect& rect)
{
    if (toolOwner != nullptr)
        toolOwner->renderToolRegion (rect);
}

void SxBrushTool::pointerDown (const SxToolEvent& e)
{
    // Set before the pointer count is tested, so that the release of a two-pointer press is still
    // recognised as this tool's own.
    pressed = true;
    dragged = false;
    if (e.numPressed() >= 2)
    {
        multiPointer = true;
        return;
    }
    if (multiPointer)
        return;

    lastPosition = picturePosition (e);
    const auto rect = stampAt (lastPosition, e.pressure);
    // Replaces the region of the previous stroke instead of joining it.
    dragRegion = rect;
    renderRegion (rect);
}

void SxBrushTool::pointerDrag (const SxToolEvent& e)
{
    // Only a drag that began with this tool's own press paints.
    if (! pressed || multiPointer || e.numPressed() != 1)
        return;

    const auto position = picturePosition (e);
    float spacing = owner != nullptr ? owner->stampSpacing ((float) brush->getStamp().width) : fallbackSpacing;
    // The spacing is a divisor below, so zero, negative, NaN and infinite values are replaced.
    if (! (spacing > 0.0f) || ! std::isfinite (spacing))
        spacing = fallbackSpacing;

    const auto step = position - lastPosition;
    const float distance = step.getDistanceFromOrigin();
    // A short move leaves lastPosition alone, so slow movement adds up until one spacing is
    // reached.
    if (! (distance >= spacing) || ! std::isfinite (distance))
        return;

    // With distance 25 and spacing 10 the count is 2, and the stamps fall at 10 and 20 along the
    // line.
    const int count = (int) (distance / spacing);
    const auto unit = step / distance;
    auto region = InclusiveRect::unset();
    for (int k = 1; k <= count; ++k)
        region = unionOf (region, stampAt (lastPosition + unit * (spacing * (float) k), e.pressure));

    // The next distance is measured from the pointer, not from the last stamp.
    lastPosition = position;
    addToDragRegion (region);
    dragged = true;
    // Rendered once for all the stamps of this event, not for the whole drag so far.
    renderRegion (region);
}

void SxBrushTool::pointerUp (const SxToolEvent& e)
{
    // A release whose press went to another tool (a switch mid-drag) paints nothing.
    if (! pressed)
    {
        // When two pointers lift one after the other, the first release clears pressed, so the
        // last one arrives here and must end the lock.
        if (e.numPressed() == 0)
            multiPointer = false;
        return;
    }
    pressed = false;

    // A gesture that had a second pointer ends without a stamp and without strokeFinished.
    if (e.numPressed() == 0 && ! multiPointer)
    {
        if (! dragged)
        {
            const auto rect = stampAt (picturePosition (e), e.pressure);
            addToDragRegion (rect);
            renderRegion (rect);
        }
        // Called after the last stamp, so the owner sees the mask with the whole stroke in it.
        if (owner != nullptr)
            owner->strokeFinished (this);
    }
    // Cleared last, because the test above still needs it.
    if (e.numPressed() == 0)
        multiPointer = false;
}
