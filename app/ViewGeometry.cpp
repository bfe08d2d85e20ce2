/*
 * Turns zoom, pan and sizes into view coordinates using pure functions that share no state beyond
 * a constant zoom ladder. Pan is the picture's top-left in view pixels, so scaled sizes can be
 * added to it directly. Fitting and actual size give a starting placement; zoom steps pair with
 * the centre-keeping pan, whose result is not limited until it goes through the clamp.
 */
#include "app/ViewGeometry.h"

#include <algorithm>
#include <array>

namespace quillet::app::viewGeometry
{
namespace
{
constexpr std::array<float, 8> ladder { 0.125f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 4.0f, 8.0f };

// Limits one axis; extent is the picture's zoomed size in view pixels. With a view of 800 and an
// extent of 400, the pan stays within -355...755. The far edge is tested first, so it wins when
// both limits apply.
float clampOne (float pan, float delta, float extent, int viewExtent)
{
    const float far = (float) viewExtent - keptVisible;
    if (pan + delta >= far)
        return far;
    if (pan + delta + extent <= keptVisible)
        return keptVisible - extent;
    return pan + delta;
}
} // namespace

float zoomInLevel (float zoom)
{
    for (float level : ladder)
        if (zoom < level)
            return level;
    return ladder.back();
}

float zoomOutLevel (float zoom)
{
    // The ladder ends at 8, so 16 is handled here: 20 gives 16, and 16 gives 8.
    if (zoom > 16.0f)
        return 16.0f;
    if (zoom > 8.0f)
        return 8.0f;
    for (auto it = ladder.rbegin(); it != ladder.rend(); ++it)
        if (zoom > *it)
            return *it;
    return ladder.front();
}

float snapZoom (float requested)
{
    // A zoom already on a level stays there, unlike in zoomInLevel: 1 gives 1, 0.6 gives 0.75.
    for (float level : ladder)
        if (requested <= level)
            return level;
    return ladder.back();
}

juce::Rectangle<float> imageRectangle (int width, int height, float zoom, juce::Point<float> pan)
{
    const int w = std::max (width - 1, 0);
    const int h = std::max (height - 1, 0);
    // The casts drop fractions, so the fitted box is centred within whole-pixel bounds.
    const int boxW = (int) ((float) w * zoom);
    const int boxH = (int) ((float) h * zoom);
    const auto fitted = fitBox (w, h, boxW, boxH);
    const float x = (float) (boxW - fitted.x) / 2.0f;
    const float y = (float) (boxH - fitted.y) / 2.0f;
    return { pan.x + x, pan.y + y, (float) fitted.x, (float) fitted.y };
}

Placement fit (int width, int height, int viewWidth, int viewHeight)
{
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return {};
    Placement p;
    // The tighter side decides, and small pictures are enlarged: 1000 x 500 in 800 x 600 gives min
    // (0.76, 1.14) = 0.76 and pan (20, 110).
    p.zoom = std::min (fitShare * (float) viewWidth / (float) width, fitShare * (float) viewHeight / (float) height);
    p.pan = { ((float) viewWidth - (float) width * p.zoom) / 2.0f, ((float) viewHeight - (float) height * p.zoom) / 2.0f };
    return p;
}

Placement actualSize (int width, int height, int viewWidth, int viewHeight)
{
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return {};
    // A picture larger than the view gets a negative pan, cropping both sides equally.
    return { 1.0f, { ((float) viewWidth - (float) width) / 2.0f, ((float) viewHeight - (float) height) / 2.0f } };
}

juce::Point<float> panKeepingCentre (juce::Point<float> pan, float oldZoom, float newZoom, int viewWidth, int viewHeight)
{
    if (oldZoom <= 0.0f)
        return pan;
    const float cx = (float) viewWidth / 2.0f, cy = (float) viewHeight / 2.0f;
    // For a view 800 wide, pan 100 and zoom 1 to 2: 400 + (100 - 400) * 2 = -200, keeping picture
    // x 300 at the centre.
    return { cx + (pan.x - cx) / oldZoom * newZoom, cy + (pan.y - cy) / oldZoom * newZoom };
}

juce::Point<float> panBy (juce::Point<float> pan, juce::Point<float> delta, float pictureWidth, float pictureHeight,
                          int viewWidth, int viewHeight)
{
    return { clampOne (pan.x, delta.x, pictureWidth, viewWidth), clampOne (pan.y, delta.y, pictureHeight, viewHeight) };
}

juce::Point<float> clampPan (juce::Point<float> pan, float pictureWidth, float pictureHeight, int viewWidth, int viewHeight)
{
    return panBy (pan, {}, pictureWidth, pictureHeight, viewWidth, viewHeight);
}
juce::Point<float> viewToPicture (juce::Point<float> viewPoint, float zoom, juce::Point<float> pan)
{
    return zoom > 0.0f ? (viewPoint - pan) / zoom : juce::Point<float>();
}
} // namespace quillet::app::viewGeometry
