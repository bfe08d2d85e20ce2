#include "ui/HorizontalTileComponent.h"

HorizontalTileComponent::HorizontalTileComponent (const juce::Image& l, const juce::Image& m, const juce::Image& r)
    : leftEnd (l), middle (m), rightEnd (r)
{
}

void HorizontalTileComponent::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    int leftWidth = leftEnd.isValid() ? leftEnd.getWidth() : 0;
    int rightWidth = rightEnd.isValid() ? rightEnd.getWidth() : 0;

    // Narrower than both ends: the ends share the width in their proportion.
    if (leftWidth + rightWidth > width && leftWidth + rightWidth > 0)
    {
        leftWidth = width * leftWidth / (leftWidth + rightWidth);
        rightWidth = width - leftWidth;
    }

    auto draw = [&g, height] (const juce::Image& image, int x, int w)
    {
        if (image.isValid() && w > 0 && height > 0)
            g.drawImage (image, x, 0, w, height, 0, 0, image.getWidth(), image.getHeight());
    };

    draw (leftEnd, 0, leftWidth);
    draw (middle, leftWidth, width - leftWidth - rightWidth);
    draw (rightEnd, width - rightWidth, rightWidth);
}
