/*
 * Lets tests drive brush tools with plain data instead of a real window and mouse. A test builds
 * an event with Pointers and passes it to a tool, which maps positions through FakeToolView and
 * reports painted areas to RecordingToolHolder. Both fakes keep what they were asked in public
 * fields, which tests read afterwards or set beforehand, such as the zoom and pan. Neither owns
 * the tools it points to, so a tool must outlive its time as the current one.
 */
#pragma once

#include "imaging/InclusiveRect.h"
#include "layers/tools/SxTool.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "layers/tools/SxToolView.h"

#include <vector>

namespace quillet::test
{
/** A picture view on plain numbers that records what tools ask of it. */
class FakeToolView : public SxToolView
{
public:
    FakeToolView (int viewWidth, int viewHeight, int pictureWidth, int pictureHeight)
        : picture (pictureWidth, pictureHeight)
    {
        component.setSize (viewWidth, viewHeight);
    }

    juce::Component& getViewComponent() override { return component; }
    juce::Rectangle<int> getPictureArea() const override { return picture; }
    // The pan is in view pixels, so it comes off before the division. The zoom must not be zero.
    juce::Point<float> viewToPicture (juce::Point<float> p) const override { return (p - pan) / zoom; }
    // Yields an empty event whatever the mouse did, so tests build theirs with Pointers.
    SxToolEvent describeEvent (const juce::MouseEvent&) const override { return {}; }

    float getZoom() const override { return zoom; }
    // Takes effect at once and without limits, even when animated is true. The flag is only
    // remembered.
    void setZoom (bool animated, float requested) override
    {
        zoomRequests.push_back (requested);
        lastZoomAnimated = animated;
        zoom = requested;
    }
    // Only noted: unlike setZoom(), this leaves zoom and pan as they were, so positions map as
    // before.
    void zoomAtPoint (juce::Point<float> at, bool animated, float newZoom) override
    {
        zoomAtRequests.push_back ({ at, newZoom });
        lastZoomAnimated = animated;
    }
    void fit (bool animated) override
    {
        ++fits;
        lastZoomAnimated = animated;
    }
    // Kept singly in the list and summed in pan, which changes how later positions are mapped.
    void panBy (juce::Point<float> delta) override
    {
        pans.push_back (delta);
        pan += delta;
    }
    SxTool* getCurrentTool() const override { return current; }
    // Separate from the holder's current tool, and no tool is activated or deactivated here.
    void setCurrentTool (SxTool* tool) override { current = tool; }

    juce::Component component;
    juce::Rectangle<int> picture;
    float zoom = 1.0f;
    juce::Point<float> pan;
    std::vector<float> zoomRequests;
    std::vector<std::pair<juce::Point<float>, float>> zoomAtRequests;
    std::vector<juce::Point<float>> pans;
    int fits = 0;
    bool lastZoomAnimated = false;
    SxTool* current = nullptr;
};

/** The tool holder as the main component plays it, recording region renders. */
class RecordingToolHolder : public SxToolOwnerCallback
{
public:
    SxTool* getCurrentTool() override { return current; }
    void setCurrentTool (SxTool* tool) override
    {
        // Choosing the current tool again does nothing, so it is not switched off and on.
        if (tool == current)
            return;
        // The old tool is switched off while it is still current, and the new one is switched on
        // once it is. Each therefore finds itself as the current tool if it asks during
        // setActive().
        if (current != nullptr)
            current->setActive (false);
        current = tool;
        if (current != nullptr)
            current->setActive (true);
    }
    SxTool* getPanTool() override { return panTool; }
    void renderToolRegion (const InclusiveRect& region) override { renders.push_back (region); }

    SxTool* current = nullptr;
    SxTool* panTool = nullptr;
    std::vector<InclusiveRect> renders;
};

/** Builds plain-data events: pointers pressed, the event's own pointer. */
struct Pointers
{
    static SxToolEvent one (juce::Point<float> at, juce::Point<float> pressedAt, int clicks = 1)
    {
        SxToolEvent e;
        e.position = at;
        e.pressPosition = pressedAt;
        e.clickCount = clicks;
        // While a pointer is down it also appears in the pressed list, which is what sets a press
        // or drag apart from a release.
        e.pressedPointers.add ({ at, pressedAt });
        return e;
    }

    /** A release: the pointer is no longer in the pressed list. */
    static SxToolEvent released (juce::Point<float> at, juce::Point<float> pressedAt, int clicks = 1,
                                 juce::Array<SxToolPointer> stillPressed = {})
    {
        SxToolEvent e;
        e.position = at;
        e.pressPosition = pressedAt;
        e.clickCount = clicks;
        e.pressedPointers = stillPressed;
        return e;
    }

    static SxToolEvent two (SxToolPointer first, SxToolPointer second, int eventPointer)
    {
        SxToolEvent e;
        // Index 0 means the first pointer and anything else the second, but the number itself is
        // stored in the event. Pass 0 or 1 so that it matches the order of the pressed list.
        const auto& own = eventPointer == 0 ? first : second;
        e.position = own.position;
        e.pressPosition = own.pressPosition;
        e.pointerIndex = eventPointer;
        e.pressedPointers.add (first);
        e.pressedPointers.add (second);
        return e;
    }
};

inline juce::Image plainFace()
{
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    // A new image starts fully transparent, and this makes all 8 by 8 pixels opaque grey.
    image.clear (image.getBounds(), juce::Colours::grey);
    return image;
}
} // namespace quillet::test
