#pragma once

#include "gpu/GPUImageRepeatedTwoPassFilter.h"

/** A box blur of any radius up to 12 whose shader texts are generated from
    the radius: per pass the centre (weight 0.5) and pairs of samples at
    1.5, 3.5, ... texels (times the spread) to each side, each averaging two
    texels through linear filtering. The outermost pair is weighted by the
    fraction of the radius beyond the last whole pair, so the blur widens
    continuously with the radius.

    The texts are rebuilt at every set-up. Its program is cached only when it
    has a program name unique to its use (given by the owning group before
    the set-up), and then verified against the generated fragment text. */
class GPUImageBoxBlur : public GPUImageRepeatedTwoPassFilter
{
public:
    /** Stores the values, generates both texts and builds both programs from
        them. The alpha-weighted averaging is not provided: the flag is kept
        and plain averaging used. A radius below 0 or not finite counts as 0
        (the input unchanged); one above 12 counts as 12. */
    virtual bool setUp (int iterations, bool alphaWeighted, float radius, float spread);
    /** The vertex text for the current spread. */
    virtual juce::String buildVertexSource() const;
    /** The fragment text for the current radius. */
    virtual juce::String buildFragmentSource() const;
    /** Stores the radius for the next set-up. */
    virtual void setRadius (float value) { radius = value; }
    /** Stores the spread for the next set-up. */
    virtual void setSpread (float value) { spread = value; }

    float getRadius() const { return radius; }
    float getSpread() const { return spread; }
    bool isAlphaWeighted() const { return alphaWeighted; }

private:
    float radius = 0.0f;
    float spread = 1.0f;
    bool alphaWeighted = false;
};
