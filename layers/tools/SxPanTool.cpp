/*
 * Turns press, drag and release into pan, zoom and fit calls on the view. pointerDown records an
 * anchor, pointerDrag applies the change since that anchor and moves it along, and pointerUp
 * clears it. The anchor is lastX and lastY (the pointer, or the middle of two) with pinchDistance
 * beside them; a zero in either coordinate stands for no gesture.
 */
#include "layers/tools/SxPanTool.h"

#include "layers/tools/SxToolView.h"

#include <cmath>

namespace
{
    juce::Point<int> wholePixels (juce::Point<float> p)
    {
        // The limit keeps the sum of two coordinates within int in midpointOf: at most
        // 2,000,000,000. NaN and infinity become 0 because casting them to int is undefined.
        const auto whole = [] (float v) { return std::isfinite (v) ? (int) juce::jlimit (-1.0e9f, 1.0e9f, v) : 0; };
        return { whole (p.x), whole (p.y) };
    }

    /** Integer halves of the sums, truncated toward zero. */
    juce::Point<int> midpointOf (const SxToolPointer& a, const SxToolPointer& b)
    {
        const auto pa = wholePixels (a.position), pb = wholePixels (b.position);
        return { (pa.x + pb.x) / 2, (pa.y + pb.y) / 2 };
    }
} // namespace

SxPanTool::SxPanTool (const juce::String& name, const juce::Image& normalImage, const juce::Image& overImage,
                      const juce::Image& downImage)
    : SxTool (name, normalImage, overImage, downImage)
{
}

// The tighter side decides: a 1600 x 600 picture in an 800 x 600 view gives min(0.425, 0.85) =
// 0.425. An empty picture gives 0 instead of a division by zero.
float SxPanTool::doubleClickFit (int viewWidth, int viewHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 0.0f;
    return juce::jmin (doubleClickFitShare * (float) viewWidth / (float) pictureWidth,
                       doubleClickFitShare * (float) viewHeight / (float) pictureHeight);
}

// Uses view unchecked, so callers test it for null first.
float SxPanTool::currentFit() const
{
    auto& component = view->getViewComponent();
    const auto picture = view->getPictureArea();
    return doubleClickFit (component.getWidth(), component.getHeight(), picture.getWidth(), picture.getHeight());
}

void SxPanTool::pointerDown (const SxToolEvent& e)
{
    // With three or more pointers the anchor stays zero, and the drags that follow do nothing.
    lastX = lastY = 0;
    if (e.numPressed() == 2)
    {
        const auto& a = e.pressedPointers.getReference (0);
        const auto& b = e.pressedPointers.getReference (1);
        const auto middle = midpointOf (a, b);
        lastX = middle.x;
        lastY = middle.y;
        pinchDistance = a.pressPosition.getDistanceFrom (b.pressPosition);
    }
    else if (e.numPressed() == 1)
    {
        const auto at = wholePixels (e.position);
        lastX = at.x;
        lastY = at.y;
    }
}

void SxPanTool::pointerDrag (const SxToolEvent& e)
{
    if (view == nullptr || ! hasGesture())
        return;

    // Once panning is set, the pan goes on even when the pointer returns close to its press. The
    // anchor is still the press point at the first step, so that step also covers the starting
    // distance.
    if (e.numPressed() == 1 && (panning || e.position.getDistanceFrom (e.pressPosition) > panStartDistance))
    {
        panning = true;
        const auto at = wholePixels (e.position);
        view->panBy ({ (float) (at.x - lastX), (float) (at.y - lastY) });
        lastX = at.x;
        lastY = at.y;
        return;
    }

    // Only the first pointer's drags count, so one movement of both is not stepped twice.
    if (e.numPressed() == 2 && e.pointerIndex == 0)
    {
        const auto& a = e.pressedPointers.getReference (0);
        const auto& b = e.pressedPointers.getReference (1);
        const float distance = a.position.getDistanceFrom (b.position);
        // Pointers on one spot have no distance to compare: the step only pans.
        if (distance > 0.0f && pinchDistance > 0.0f)
        {
            // The step is relative to the last one: fingers going from 100 to 110 apart at zoom
            // 1.0 ask for 1.1.
            const float zoom = juce::jlimit (smallestPinchZoom, largestPinchZoom, distance / pinchDistance * view->getZoom());
            view->setZoom (false, zoom);
        }
        pinchDistance = distance;

        const auto middle = midpointOf (a, b);
        view->panBy ({ (float) (middle.x - lastX), (float) (middle.y - lastY) });
        lastX = middle.x;
        lastY = middle.y;
    }
}

void SxPanTool::pointerUp (const SxToolEvent& e)
{
    if (view != nullptr)
    {
        if (e.clickCount >= 2)
        {
            const float fit = currentFit();
            const float zoom = view->getZoom();
            // With a fit of 0.425, a zoom of 0.5 lies inside the 0.1 band and doubles the fit to
            // 0.85; a zoom of 1.0 lies outside and goes back to the fit.
            if (zoom >= fit + 0.1f || zoom <= fit - 0.1f)
                view->fit (true);
            else
                view->zoomAtPoint (e.position, true, 2.0f * fit);
        }
        else if (hasGesture() && e.numPressed() == 1)
        {
            // A two-pointer gesture just ended: a picture pinched smaller
            // than the fit snaps back to it.
            if (currentFit() >= view->getZoom())
                view->fit (true);
        }
    }
    // After a pinch this also stops the pointer still held down from panning until there is a new
    // press.
    pinchDistance = 0.0f;
    lastX = lastY = 0;
    panning = false;
}
