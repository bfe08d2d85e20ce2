/*
 * Draws a button from three image slices, choosing between two sets by its state. The setters only
 * store a flag and repaint; paintButton() then asks usesPressedSet() which set to use.
 */
#include "ui/SxThreeImageButton.h"

#include "ui/SxButtonCaption.h"

SxThreeImageButton::SxThreeImageButton (const juce::String& name, const juce::String& caption,
                                        const SxControlImages::ThreeSlice& normal, const SxControlImages::ThreeSlice& pressed)
    : juce::Button (name), normalSet (normal), pressedSet (pressed)
{
    captionLabel = createButtonCaption (*this, caption);
}

void SxThreeImageButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

void SxThreeImageButton::setHighlighted (bool shouldBeHighlighted)
{
    highlighted = shouldBeHighlighted;
    repaint();
}

bool SxThreeImageButton::usesPressedSet (bool isDown) const
{
    // A highlight counts only while the button is enabled, but a selected button keeps the pressed
    // set even when disabled.
    return isDown || selected || (highlighted && isEnabled());
}

void SxThreeImageButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const auto& set = usesPressedSet (isDown) ? pressedSet : normalSet;
    const float height = (float) getHeight();
    const float leftWidth = (float) set.left.getWidth() * 0.5f;
    const float rightWidth = (float) set.right.getWidth() * 0.5f;
    // The middle stops 12 short of the right edge. On a button 20 wide with a left end of 12 that
    // would be 8, so the maximum makes the middle's width zero, not negative.
    const float middleEnd = juce::jmax (leftWidth, (float) getWidth() - 12.0f);

    // Full opacity is for hovering or selection; pressing an unselected button drops it to 0.9.
    g.setOpacity ((isOver && ! isDown) || selected ? 1.0f : 0.9f);

    if (set.left.isValid())
        g.drawImage (set.left, { 0.0f, 0.0f, leftWidth, height }, juce::RectanglePlacement::stretchToFit);
    if (set.middle.isValid())
        g.drawImage (set.middle, { leftWidth, 0.0f, middleEnd - leftWidth, height }, juce::RectanglePlacement::stretchToFit);
    if (set.right.isValid())
        g.drawImage (set.right, { (float) getWidth() - rightWidth, 0.0f, rightWidth, height }, juce::RectanglePlacement::stretchToFit);
}
