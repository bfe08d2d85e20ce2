#pragma once

#include "imaging/InclusiveRect.h"
#include "layers/CropGeometry.h"
#include "ui/SxComponent.h"

class CropController;
class SxImageRgbaBytes;

/** The photo with the crop rectangle over it: drawn darkened outside the
    rectangle, dragged by its corners or moved as a whole. */
class CropInsideComponent : public SxComponent
{
public:
    CropInsideComponent (CropController& owner, const SxImageRgbaBytes& source);

    /** The crop rectangle from fractions of the photo; lays out first. */
    virtual void setNormalisedRect (const InclusiveRect& normalised);
    virtual InclusiveRect getNormalisedRect() const;
    /** 0 Custom (free), 1 Square (centres a square of 80 % of the shorter side). */
    virtual void setMode (int index);
    virtual int getMode() const noexcept { return mode; }
    virtual float aspectRatio() const { return mode == quillet::crop::squareMode ? 1.0f : 0.0f; }
    virtual juce::Point<float> constrainSize (float width, float height) const
    {
        return quillet::crop::constrainSize (mode, width, height);
    }

    /** Places the photo; only while it has not been placed yet. */
    void layoutOnce();
    const InclusiveRect& getImageRect() const noexcept { return imageRect; }
    const InclusiveRect& getCropRect() const noexcept { return cropRect; }
    const juce::Image& getDisplayImage() const noexcept { return displayImage; }
    quillet::crop::DragMode getDragMode() const noexcept { return dragMode; }
    /** Where the last crop drag was, shared by every panel of the process. */
    static juce::Point<float> lastDragPosition;

    void resized() override { layoutOnce(); }
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

private:
    bool isLaidOut() const;
    static juce::Rectangle<float> toRectangle (const InclusiveRect& r);

    CropController& owner;
    const SxImageRgbaBytes& source;
    juce::Image displayImage;
    InclusiveRect imageRect;
    InclusiveRect cropRect;
    quillet::crop::DragMode dragMode = quillet::crop::dragNone;
    int mode = quillet::crop::customMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CropInsideComponent)
};
