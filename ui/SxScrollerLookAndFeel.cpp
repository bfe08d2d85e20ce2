/*
 * Draws a scroll bar as one pill-shaped thumb with a soft shade and a thin rim, and supplies the
 * sizes its layout asks for. The minimum thumb length and the button size follow from the bar's
 * thickness, its short side. The default width of 0 makes a bar take no room until its viewport is
 * given a thickness.
 */
#include "ui/SxScrollerLookAndFeel.h"

namespace
{
int thicknessOf (juce::ScrollBar& bar)
{
    return bar.isVertical() ? bar.getWidth() : bar.getHeight();
}
} // namespace

void SxScrollerLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                           bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                           bool, bool)
{
    // With no thumb to show, the inset lengths below would turn negative.
    if (thumbSize <= 0)
        return;

    // A 16-px bar gets an indent of 2, so a 12-px thumb with radius 6; a 12-px bar gets 1, so 10
    // px and radius 5.
    const float indent = (juce::jmin (width, height) > 15 ? 1.0f : 0.0f) + 1.0f;
    juce::Path thumb;
    float gx1 = 0.0f, gy1 = 0.0f, gx2 = 0.0f, gy2 = 0.0f;

    if (isScrollbarVertical)
    {
        thumb.addRoundedRectangle ((float) x + indent, (float) thumbStartPosition + indent,
                                   (float) width - indent * 2.0f, (float) thumbSize - indent * 2.0f,
                                   ((float) width - indent * 2.0f) * 0.5f);
        // The gradient runs across the bar, from 60 % of its width to the far edge; equal y values
        // keep it even along the length.
        gx1 = (float) x + (float) width * 0.6f;
        gx2 = (float) x + (float) width;
    }
    else
    {
        thumb.addRoundedRectangle ((float) thumbStartPosition + indent, (float) y + indent,
                                   (float) thumbSize - indent * 2.0f, (float) height - indent * 2.0f,
                                   ((float) height - indent * 2.0f) * 0.5f);
        gy1 = (float) y + (float) height * 0.6f;
        gy2 = (float) y + (float) height;
    }

    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
    g.fillPath (thumb);

    {
        // The shading covers the far half of the thumb only.
        const juce::Graphics::ScopedSaveState state (g);

        // Only the near edge of this region matters; it starts at mid-bar and may reach past the
        // far side.
        if (isScrollbarVertical)
            g.reduceClipRegion (x + width / 2, y, width, height);
        else
            g.reduceClipRegion (x, y + height / 2, width, height);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0x10000000), gx1, gy1,
                                                 juce::Colours::transparentBlack, gx2, gy2, false));
        g.fillPath (thumb);
    }

    // The clip has been restored by now, so the rim follows the whole thumb.
    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}

void SxScrollerLookAndFeel::drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool)
{
}

int SxScrollerLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    // A 10-px bar gives 20 px, so the thumb stays longer than it is thick.
    return thicknessOf (bar) * 2;
}

int SxScrollerLookAndFeel::getScrollbarButtonSize (juce::ScrollBar& bar)
{
    return thicknessOf (bar) + 2;
}

int SxScrollerLookAndFeel::getDefaultScrollbarWidth()
{
    return 0;
}
