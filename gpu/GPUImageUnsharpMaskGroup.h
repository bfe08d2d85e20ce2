#pragma once

#include "gpu/GPUImageFilterGroup.h"

class GPUImageGaussianBlur;
class GPUImageTwoInputFilter;

/** What both unsharp masks share: the group's input goes both to a
    GPUImageGaussianBlur and, as the sharp image, to a combining two-input
    filter, which receives the blur at input 1 and renders once the blur has
    rendered. The combining shader adds the difference between the sharp and
    the blurred image, scaled, to the sharp image and keeps its alpha. */
class GPUImageUnsharpMaskGroup : public GPUImageFilterGroup
{
public:
    /** Also forgets the blur and the combining filter. */
    void clearFilters() override;

    float getRadius() const { return radius; }
    GPUImageGaussianBlur* getBlur() const { return blur; }
    GPUImageTwoInputFilter* getCombiningFilter() const { return combiningFilter; }

    /** The name of the blur inside a group of this name. */
    static juce::String blurName (const juce::String& groupName);

protected:
    /** Replaces the group's filters with the blur of this radius and a
        combining filter built from the embedded fragment file (after the
        channel-order prelude), cached under programName. Returns the
        combining filter, for its uniforms. */
    GPUImageTwoInputFilter& buildSharpening (float radius, const juce::String& programName, const char* fragmentFile);

private:
    float radius = 0.0f;
    GPUImageGaussianBlur* blur = nullptr;
    GPUImageTwoInputFilter* combiningFilter = nullptr;
};
