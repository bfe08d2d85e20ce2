#pragma once

#include "layers/tools/SxToolEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxTool;

/** What a tool needs of the picture view: its component (cursor, repaint),
    the mapping to picture pixels, and the zoom and pan operations. */
class SxToolView
{
public:
    virtual ~SxToolView() = default;

    virtual juce::Component& getViewComponent() = 0;
    /** The shown picture's size; empty without one. */
    virtual juce::Rectangle<int> getPictureArea() const = 0;
    /** A view point in picture pixels. */
    virtual juce::Point<float> viewToPicture (juce::Point<float> viewPoint) const = 0;
    /** A mouse event with the view's pointer list, as tools take it. */
    virtual SxToolEvent describeEvent (const juce::MouseEvent& e) const = 0;

    virtual float getZoom() const = 0;
    virtual void setZoom (bool animated, float requestedZoom) = 0;
    virtual void zoomAtPoint (juce::Point<float> viewPoint, bool animated, float newZoom) = 0;
    virtual void fit (bool animated) = 0;
    virtual void panBy (juce::Point<float> delta) = 0;

    virtual SxTool* getCurrentTool() const = 0;
    virtual void setCurrentTool (SxTool* tool) = 0;
};
