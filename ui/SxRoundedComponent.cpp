/*
 * Keeps the geometry of a rounded panel as cached paths and paints from them. The constructor and
 * each resize run rebuildPaths, which derives the paths from the local bounds; paint just fills
 * and strokes the results. The shadow is rasterised from the outline path, so that path must be
 * built first.
 */
#include "ui/SxRoundedComponent.h"

SxRoundedComponent::SxRoundedComponent (const juce::String& name, bool header, bool shadow, bool inner)
    : SxComponent (name), hasHeader (header), hasShadow (shadow), hasInner (inner)
{
    // Inside a constructor the virtual call runs this class's version, even when a subclass
    // overrides it.
    rebuildPaths();
}

void SxRoundedComponent::resized()
{
    rebuildPaths();
}

void SxRoundedComponent::rebuildPaths()
{
    const auto bounds = getLocalBounds().toFloat();
    // At 200 x 100 a shadowed panel gets a 140 x 40 outline at (30, 30); without a shadow it is
    // 196 x 96 at (2, 2), which leaves room for the outer half of the 3-px stroke.
    const float inset = hasShadow ? (float) shadowMargin : 2.0f;

    outlineRectangle = { bounds.getX() + inset, bounds.getY() + inset,
                         juce::jmax (0.0f, bounds.getWidth() - 2.0f * inset),
                         juce::jmax (0.0f, bounds.getHeight() - 2.0f * inset) };

    outlinePath.clear();
    headerPath.clear();
    innerPath.clear();

    if (! outlineRectangle.isEmpty())
    {
        outlinePath.addRoundedRectangle (outlineRectangle, cornerRadius);
        headerPath.addRoundedRectangle (outlineRectangle.getX(), outlineRectangle.getY(),
                                        outlineRectangle.getWidth(), juce::jmin (headerHeight, outlineRectangle.getHeight()),
                                        cornerRadius, cornerRadius, true, true, false, false);
    }

    const juce::Rectangle<float> innerArea (25.0f, 30.0f,
                                            juce::jmax (0.0f, bounds.getWidth() - 50.0f),
                                            juce::jmax (0.0f, bounds.getHeight() - 30.0f - bottomInset));
    if (! innerArea.isEmpty())
        innerPath.addRectangle (innerArea);

    // The outline test keeps an empty size from using up the single rendering.
    if (hasShadow && ! outlineRectangle.isEmpty() && ! shadowImage.isValid())
    {
        shadowImage = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g (shadowImage);
        juce::DropShadow (juce::Colours::black, shadowRadius, {}).drawForPath (g, outlinePath);
    }
}

void SxRoundedComponent::paint (juce::Graphics& g)
{
    if (shadowImage.isValid())
        g.drawImageAt (shadowImage, 0, 0);

    g.setColour (juce::Colour::greyLevel (0.21f));
    g.fillPath (outlinePath);

    if (hasInner)
    {
        // The inner area is square-cornered and laid out from the bounds, not the outline, so the
        // clip keeps it within the rounded shape.
        g.reduceClipRegion (outlinePath);
        g.setColour (juce::Colour::greyLevel (0.24f));
        g.fillPath (innerPath);
    }

    if (hasHeader)
    {
        g.setColour (juce::Colour (77, 77, 77));
        g.fillPath (headerPath);
    }

    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.strokePath (outlinePath, juce::PathStrokeType (strokeThickness));
}
