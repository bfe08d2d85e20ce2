/*
 * Paints a rounded fill with an outline on top, taking both colours from the normal or the pressed
 * set according to the button's state. The two factory methods supply the colour sets and a
 * starting size for dialogs, which a caller may change afterwards.
 */
#include "ui/SxRoundRectangleButton.h"

#include "ui/SxButtonCaption.h"
#include "ui/SxColorWord.h"

// The four colours share one type, so a swapped pair still compiles: the outlines come first, then
// the fills, each as normal before pressed.
SxRoundRectangleButton::SxRoundRectangleButton (const juce::String& name, const juce::String& caption,
                                                const juce::String& tooltip, float radius,
                                                uint32_t outline, uint32_t outlineDown, uint32_t fill, uint32_t fillDown)
    : juce::Button (name), cornerRadius (radius),
      outlineNormal (outline), outlinePressed (outlineDown), fillNormal (fill), fillPressed (fillDown)
{
    setTooltip (tooltip);

    captionLabel = createButtonCaption (*this, caption);
}

std::unique_ptr<SxRoundRectangleButton> SxRoundRectangleButton::makeOkButton (const juce::String& name, const juce::String& caption)
{
    // The outline colour is the same in both states, so a press shows in the fill and in the
    // thicker line.
    auto button = std::make_unique<SxRoundRectangleButton> (name, caption, juce::String(), 3.0f,
                                                            okOutline, okOutline, okFill, okFillPressed);
    button->setSize (71, 22);
    return button;
}

std::unique_ptr<SxRoundRectangleButton> SxRoundRectangleButton::makeCancelButton (const juce::String& name, const juce::String& caption)
{
    auto button = std::make_unique<SxRoundRectangleButton> (name, caption, juce::String(), 3.0f,
                                                            cancelOutline, cancelOutline, cancelFill, cancelFillPressed);
    button->setSize (71, 22);
    return button;
}

void SxRoundRectangleButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (SxColorWord::toColour (isDown ? fillPressed : fillNormal));
    g.fillRoundedRectangle (area, cornerRadius);

    // Moving the line inwards by half its width, 0.75 px when pressed, keeps it from being clipped
    // at the button's edge. The hover flag is ignored.
    const float lineWidth = isDown ? 1.5f : 1.0f;
    g.setColour (SxColorWord::toColour (isDown ? outlinePressed : outlineNormal));
    g.drawRoundedRectangle (area.reduced (lineWidth * 0.5f), cornerRadius, lineWidth);
}
