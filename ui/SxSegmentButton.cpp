/*
 * Chooses the kind of button for each place in a bar and paints it from a segment image cut into
 * three pieces. The shape is fixed at construction; the selected and enabled states can change
 * later, and their setters repaint because paintButton reads both.
 */
#include "ui/SxSegmentButton.h"

#include "ui/SxControlImages.h"
#include "ui/SxSegmentCenterButton.h"
#include "ui/SxSegmentLeftButton.h"
#include "ui/SxSegmentRightButton.h"

SxSegmentButton::SxSegmentButton (const juce::String& name, Shape segmentShape)
    : juce::Button (name), shape (segmentShape)
{
}

std::unique_ptr<SxSegmentButton> SxSegmentButton::makeForPosition (int index, int count)
{
    const auto name = juce::String (index);

    // This test comes first because index 0 would otherwise give a lone segment a square right
    // end. A count of 2 gives left and right; 3 adds a center between them.
    if (count == 1)
        return std::make_unique<SxSegmentButton> (name, Shape::single);
    if (index == 0)
        return std::make_unique<SxSegmentLeftButton> (name);
    if (index == count - 1)
        return std::make_unique<SxSegmentRightButton> (name);
    return std::make_unique<SxSegmentCenterButton> (name);
}

void SxSegmentButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

void SxSegmentButton::setBarEnabled (bool enabled)
{
    barEnabled = enabled;
    repaint();
}

void SxSegmentButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    // A pressed segment borrows the selected image, so it responds before the click is complete.
    const auto image = SxControlImages::segment (getHeight() >= 27, selected || isDown);
    const int imageHeight = image.getHeight();
    const float width = (float) getWidth();
    const float height = (float) getHeight();
    const bool roundLeft = shape == Shape::left || shape == Shape::single;
    const bool roundRight = shape == Shape::right || shape == Shape::single;

    // A square end is the middle column drawn over the end's 6 px.
    const auto middle = image.getClippedImage ({ 6, 0, 1, imageHeight });
    const auto leftPiece = roundLeft ? image.getClippedImage ({ 0, 0, 6, imageHeight }) : middle;
    // The right piece is columns 6 to 11, so the image has to be at least 12 px wide.
    const auto rightPiece = roundRight ? image.getClippedImage ({ 6, 0, 6, imageHeight }) : middle;

    g.setOpacity (barEnabled ? 1.0f : 0.4f);
    g.drawImage (leftPiece, { 0.0f, 0.0f, 6.0f, height }, juce::RectanglePlacement::stretchToFit);
    // A 50-px button splits into 6 + 38 + 6; below 12 px the middle shrinks to nothing instead of
    // going negative.
    g.drawImage (middle, { 6.0f, 0.0f, juce::jmax (0.0f, width - 12.0f), height }, juce::RectanglePlacement::stretchToFit);
    g.drawImage (rightPiece, { width - 6.0f, 0.0f, 6.0f, height }, juce::RectanglePlacement::stretchToFit);
}
