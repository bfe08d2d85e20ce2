#pragma once

#include "imaging/InclusiveRect.h"
#include "layers/tools/SxTool.h"

#include <memory>

class SxBrush;
class SxBrushToolCallback;

/** Paints a mask with round stamps along the pointer's path: kind 0 removes
    the effect (the mask moves toward 255), kind 1 restores it (toward 0).
    While active it shows a ring cursor of the brush's size at the view's zoom. */
class SxBrushTool : public SxTool
{
public:
    static constexpr int removingKind = 0;
    static constexpr int restoringKind = 1;
    /** Above this many points the ring becomes a cross-hair: X may refuse
        huge cursors, and building one on every zoom step would be slow. */
    static constexpr int largestRingPoints = 512;

    SxBrushTool (const juce::String& name, const juce::Image& normalImage, const juce::Image& overImage,
                 const juce::Image& downImage, int kind);
    ~SxBrushTool() override;

    void setOwner (SxBrushToolCallback* newOwner) noexcept { owner = newOwner; }
    SxBrushToolCallback* getOwner() const noexcept { return owner; }

    /** Rebuild the brush with a new diameter (picture pixels) or strength. */
    void setBrushSize (float newSize);
    void setBrushOpacity (float newOpacity);
    float getBrushSize() const noexcept { return size; }
    float getBrushOpacity() const noexcept { return opacity; }
    int getKind() const noexcept { return kind; }
    SxBrush& getBrush() noexcept { return *brush; }

    void setActive (bool shouldBeActive) override;
    /** Rebuilds the ring cursor when its size changed. */
    void viewChanged() override;

    void pointerDown (const SxToolEvent& e) override;
    void pointerDrag (const SxToolEvent& e) override;
    void pointerUp (const SxToolEvent& e) override;

    /** The union of the stamp rectangles of the current drag. */
    const InclusiveRect& getDragRegion() const noexcept { return dragRegion; }
    juce::Point<float> getLastPosition() const noexcept { return lastPosition; }
    bool isPressed() const noexcept { return pressed; }
    bool hasDragged() const noexcept { return dragged; }
    bool isWaitingForPointers() const noexcept { return multiPointer; }

    /** The ring's image side in pixels for a size and zoom: 2 × int(0.85 × size × zoom). */
    static int ringPixels (float size, float hardness, float zoom);
    /** The ring image of side ringSide (twice the cursor's resolution). */
    static juce::Image makeRingImage (int ringSide);
    /** The ring side in pixels the last viewChanged worked out (the cross-hair
        stands in above largestRingPoints); -1 before the first. */
    int getRingPixels() const noexcept { return ringSide; }

private:
    void rebuildBrush();
    /** The event's position in picture pixels, through the owner's mapping. */
    juce::Point<float> picturePosition (const SxToolEvent& e) const;
    /** One stamp of this tool's rule; returns its rectangle. */
    InclusiveRect stampAt (juce::Point<float> position, float pressure);
    void addToDragRegion (const InclusiveRect& rect);
    void renderRegion (const InclusiveRect& rect);

    std::unique_ptr<SxBrush> brush;
    SxBrushToolCallback* owner = nullptr;
    float size = 40.0f;
    float opacity = 0.5f;
    float hardness = 1.0f;
    int kind;
    juce::Point<float> lastPosition;
    InclusiveRect dragRegion = InclusiveRect::unset();
    bool pressed = false;
    bool dragged = false;
    bool multiPointer = false;
    /** The side of the ring cursor now shown (-1: none built yet). */
    int ringSide = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxBrushTool)
};
