#pragma once

#include "layers/tools/SxTool.h"

/** Moves the picture with one pointer (after an 8-pixel start), zooms and
    moves it with two (a pinch), and fits or zooms in on a double click. */
class SxPanTool : public SxTool
{
public:
    /** A pan starts once the pointer is this far from its press. */
    static constexpr float panStartDistance = 8.0f;
    static constexpr float smallestPinchZoom = 0.125f;
    static constexpr float largestPinchZoom = 3.0f;
    /** The double click compares the zoom with this share of the view's fit. */
    static constexpr float doubleClickFitShare = 0.85f;

    SxPanTool (const juce::String& name, const juce::Image& normalImage, const juce::Image& overImage,
               const juce::Image& downImage);

    void pointerDown (const SxToolEvent& e) override;
    void pointerDrag (const SxToolEvent& e) override;
    void pointerUp (const SxToolEvent& e) override;

    int getLastX() const noexcept { return lastX; }
    int getLastY() const noexcept { return lastY; }
    float getPinchDistance() const noexcept { return pinchDistance; }
    bool isPanning() const noexcept { return panning; }

    /** min(0.85 × view width / picture width, 0.85 × view height / picture height). */
    static float doubleClickFit (int viewWidth, int viewHeight, int pictureWidth, int pictureHeight);

private:
    bool hasGesture() const noexcept { return lastX != 0 && lastY != 0; }
    float currentFit() const;

    int lastX = 0, lastY = 0;
    float pinchDistance = 0.0f;
    bool panning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPanTool)
};
