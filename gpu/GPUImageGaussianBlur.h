#pragma once

#include "gpu/GPUImageFilterGroup.h"

/** A blur of any radius built from repeated separable box passes, so that its
    cost per pixel stays bounded however large the radius. From the box size
    C = radius / 2 it chooses:
    - C <= 1.5: one GPUImageFractionalBoxBlurFilter of blurSize C;
    - C <= 12: one GPUImageBoxBlur of radius C (named after the group and
      cached when the group has a name);
    - 2C <= 175: two GPUImageBox8BlurFilter, the first of spread C / 10, the
      second of spread 1;
    - larger: a GPUImageBox8BlurFilter of spread 0.07 C repeated 4 times, then
      a GPUImageBox12BlurFilter repeated 3 times.
    The first three repeat passCount times. */
class GPUImageGaussianBlur : public GPUImageFilterGroup
{
public:
    /** Creates the group's output texture when missing, stores the flag and
        builds the filters. A second set-up replaces the filters of the first. */
    virtual void setUp (int passCount, bool alphaWeighted, float radius);
    /** Replaces the group's filters with those for this radius; a radius that
        is not finite counts as 0 (the input unchanged). */
    virtual void build (int passCount, float radius);

    float getBoxSize() const { return boxSize; }
    bool isAlphaWeighted() const { return alphaWeighted; }

    /** The program name of the generated box blur inside a group of this name. */
    static juce::String boxBlurProgramName (const juce::String& groupName);

private:
    bool alphaWeighted = false;
    float boxSize = 0.0f;
};
