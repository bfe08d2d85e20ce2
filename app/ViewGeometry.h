#pragma once

#include "imaging/FitBox.h"

#include <juce_graphics/juce_graphics.h>

/** The picture view's arithmetic, free of any component: the zoom ladder,
    the fit, where the picture lands, and the pan limits that keep some of
    it in sight. */
namespace quillet::app::viewGeometry
{
/** Pixels of the picture that always stay inside the view. */
constexpr float keptVisible = 45.0f;
/** Fit leaves this fraction of the view to the picture. */
constexpr float fitShare = 0.95f;

/** The next level up of the ladder 0.125, 0.25, 0.5, 0.75, 1, 2, 4, 8. */
float zoomInLevel (float zoom);
/** The next level down (16 at most, 0.125 at least). */
float zoomOutLevel (float zoom);
/** The smallest level at or above the request (8 above the top). */
float snapZoom (float requested);

/** The fit of a picture box, shared with the crop panel. */
using quillet::imaging::fitBox;

/** Where a width x height picture is drawn at that zoom and pan. */
juce::Rectangle<float> imageRectangle (int width, int height, float zoom, juce::Point<float> pan);

/** A view point as picture pixels (the picture's top-left is at pan). */
juce::Point<float> viewToPicture (juce::Point<float> viewPoint, float zoom, juce::Point<float> pan);

/** The zoom and pan that fit the picture into the view (0.95 of it),
    centred. Nothing (zoom 0) when the view or the picture has no area. */
struct Placement
{
    float zoom = 0.0f;
    juce::Point<float> pan;
};
Placement fit (int width, int height, int viewWidth, int viewHeight);
Placement actualSize (int width, int height, int viewWidth, int viewHeight);

/** The pan that keeps the view's centre over the same picture point when
    the zoom changes. */
juce::Point<float> panKeepingCentre (juce::Point<float> pan, float oldZoom, float newZoom, int viewWidth, int viewHeight);

/** Moves the pan by delta but never so far that less than 45 pixels of the
    picture stay in the view. */
juce::Point<float> panBy (juce::Point<float> pan, juce::Point<float> delta, float pictureWidth, float pictureHeight,
                          int viewWidth, int viewHeight);
/** The same limits applied to a pan as it stands. */
juce::Point<float> clampPan (juce::Point<float> pan, float pictureWidth, float pictureHeight, int viewWidth, int viewHeight);
} // namespace quillet::app::viewGeometry
