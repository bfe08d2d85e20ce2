#pragma once

#include <juce_graphics/juce_graphics.h>

class SxImageAlphaByte;
class SxTool;

/** How a brush tool reaches the object whose mask it paints. */
class SxBrushToolCallback
{
public:
    virtual ~SxBrushToolCallback() = default;

    /** The mask to paint, or null (nothing is painted). */
    virtual SxImageAlphaByte* getMask() const = 0;
    /** A picture point before it is stamped. */
    virtual juce::Point<float> mapPoint (juce::Point<float> picturePoint) const = 0;
    /** The distance between the stamps of a drag for a stamp width. */
    virtual float stampSpacing (float stampWidth) const = 0;
    /** A stroke ended (the release after the last stamp). */
    virtual void strokeFinished (SxTool* tool) = 0;
};

/** The brush callback of objects painted with line-drawing brushes. */
class SxBrushLineToolCallback : public SxBrushToolCallback
{
};
