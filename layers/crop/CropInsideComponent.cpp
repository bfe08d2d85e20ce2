/*
 * Holds the crop rectangle in component pixels, draws the photo under it and lets the mouse change
 * it. layoutOnce() sets imageRect a single time; fractions are converted against that rectangle
 * and drags are given it as well. mouseDown chooses the drag mode that the following mouseDrag
 * calls use. The rectangles include their last pixel, so they pass through toRectangle before JUCE
 * fills or clips with them.
 */
#include "layers/crop/CropInsideComponent.h"

#include "imaging/SxImageRgbaBytes.h"
#include "ui/SxPanelImages.h"

namespace crop = quillet::crop;

juce::Point<float> CropInsideComponent::lastDragPosition;

CropInsideComponent::CropInsideComponent (CropController& ownerPanel, const SxImageRgbaBytes& sourceImage)
    : SxComponent ("CropInsideComponent"), owner (ownerPanel), source (sourceImage)
{
    // Four zeros mean "not placed yet", which is what isLaidOut() tests.
    imageRect = { 0.0f, 0.0f, 0.0f, 0.0f };
    cropRect = imageRect;
}

bool CropInsideComponent::isLaidOut() const
{
    const bool allZero = imageRect.left == 0.0f && imageRect.top == 0.0f && imageRect.right == 0.0f && imageRect.bottom == 0.0f;
    return ! allZero && ! imageRect.isUnset();
}

// Starts with the whole photo as the crop. Once placed, later calls return early, so a resize
// neither moves the photo nor resets the crop.
void CropInsideComponent::layoutOnce()
{
    if (isLaidOut() || getWidth() <= 0 || getHeight() <= 0 || source.isEmpty())
        return;

    imageRect = crop::layoutImageRect (getWidth(), getHeight(), source.width, source.height);
    cropRect = imageRect;

    // Drawn from an image half again as large as its place, so the photo
    // stays sharp when the display scales up.
    const int width = juce::jmax (1, (int) ((float) imageRect.truncatedWidth() * 1.5f));
    // A truncated height of 401 gives int(601.5) = 601; the minimum of 1 keeps a very thin photo
    // from being rescaled to nothing.
    const int height = juce::jmax (1, (int) ((float) imageRect.truncatedHeight() * 1.5f));
    juce::Image whole;
    source.toJuceImage (whole);
    displayImage = whole.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

void CropInsideComponent::setNormalisedRect (const InclusiveRect& normalised)
{
    layoutOnce();
    cropRect = crop::fromNormalised (normalised, imageRect);
    repaint();
}

InclusiveRect CropInsideComponent::getNormalisedRect() const
{
    return crop::toNormalised (cropRect, imageRect);
}

// An index other than Square counts as Custom, which leaves the rectangle as it is. Choosing
// Square again centres it anew and drops the dragged position.
void CropInsideComponent::setMode (int index)
{
    mode = index == crop::squareMode ? crop::squareMode : crop::customMode;
    if (mode == crop::squareMode)
        setNormalisedRect (crop::squareNormalised (imageRect));
}

juce::Rectangle<float> CropInsideComponent::toRectangle (const InclusiveRect& r)
{
    // Adds the last pixel: left 10 and right 19 give a width of 10. A reversed rectangle becomes
    // empty instead of negative.
    return { r.left, r.top, juce::jmax (0.0f, r.right - r.left + 1.0f), juce::jmax (0.0f, r.bottom - r.top + 1.0f) };
}

void CropInsideComponent::paint (juce::Graphics& g)
{
    if (! isLaidOut() || ! displayImage.isValid())
        return;

    const auto imageArea = toRectangle (imageRect);
    const auto cropArea = toRectangle (cropRect);
    const auto placement = juce::RectanglePlacement::stretchToFit;
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (imageArea.getSmallestIntegerContainer());
        g.drawImage (displayImage, imageArea, placement);
    }

    // Darken it all, then draw the chosen part again at full strength.
    g.setColour (juce::Colour ((juce::uint8) 15, 15, 15, (juce::uint8) 160).withMultipliedAlpha (0.6f));
    // The alpha is 160 x 0.6 = 96 of 255, so the dark grey covers the photo at about 38 %.
    g.fillRect (imageArea);
    {
        juce::Graphics::ScopedSaveState state (g);
        // Only the clip differs from the first drawing; using the same imageArea makes the bright
        // part line up with the darkened one. The clip ends with this block, so the lines and
        // handles below may reach past the photo.
        g.reduceClipRegion (cropArea.getSmallestIntegerContainer().getIntersection (imageArea.getSmallestIntegerContainer()));
        g.drawImage (displayImage, imageArea, placement);
    }

    g.setColour (juce::Colours::white);
    const float l = cropRect.left, t = cropRect.top, r = cropRect.right, b = cropRect.bottom;
    g.drawLine (l, t, r, t, 3.0f);
    g.drawLine (r, t, r, b, 3.0f);
    g.drawLine (l, b, r, b, 3.0f);
    g.drawLine (l, t, l, b, 3.0f);

    const auto handle = SxPanelImages::cropCornerHandle();
    for (const auto corner : { juce::Point<float> (l, t), { r, t }, { l, b }, { r, b } })
        g.drawImage (handle, juce::Rectangle<float> (20.0f, 20.0f).withCentre (corner), placement);
}

void CropInsideComponent::mouseDown (const juce::MouseEvent& event)
{
    lastDragPosition = event.position;
    dragMode = crop::dragModeAt (cropRect, event.position);
    repaint();
}

void CropInsideComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (dragMode == crop::dragNone)
        return;
    const auto before = cropRect;
    cropRect = crop::dragTo (cropRect, imageRect, dragMode, mode, event.position, lastDragPosition);
    // Joins the old and new places so the old outline is erased too. The 45-pixel margin covers
    // the handles, which reach 10 pixels beyond the corners, and the line width.
    const auto changed = toRectangle (before).getUnion (toRectangle (cropRect)).expanded (45.0f);
    repaint (changed.getSmallestIntegerContainer());
}
