#pragma once

#include <utility>
#include <vector>

/** The one-dimensional blur of the shaders' box-filter design, applied
    along rows and then along columns (both the same): its renders and their
    samples (which the CPU kernels apply render by render), its combined
    exact weights, or running-sum boxes of the same spread. */
struct CpuBlurPlan
{
    /** A box of 2 * halfWidth + 1 unit weights plus endSpan weights of
        endWeight at each end, normalised: a box whose width varies
        continuously (endSpan 1), or the shaders' generated box, whose last
        sample pair covers two texels (endSpan 2). */
    struct Box
    {
        int halfWidth = 0;
        float endWeight = 0.0f;
        int endSpan = 1;
    };

    /** Exact weights for offsets -reach .. reach (empty when boxes are used). */
    std::vector<float> taps;
    std::vector<Box> boxes;

    /** How many pixels to each side a blurred pixel reads. */
    int reach() const;
    bool isIdentity() const { return taps.size() <= 1 && boxes.empty(); }

    /** The blur of GPUImageGaussianBlur set up with (2, false, radius): the
        same one-dimensional weights as its box-filter design when they reach
        at most exactTapsReach pixels, otherwise its renders as running boxes
        (exact for its generated and unit-spread boxes, of the same spread
        for its widely spaced samples). */
    static CpuBlurPlan forGaussianDesign (float radius, int exactTapsReach);
    /** The exact one-dimensional weights of that design, all of its renders
        combined (tests and forGaussianDesign). */
    static std::vector<double> gaussianDesignWeights (float radius);
    /** The renders of that design: each filter's linear samples (offset in
        pixels, weight; the weights sum to 1) and how often it is rendered. */
    static std::vector<std::pair<std::vector<std::pair<double, double>>, int>> gaussianDesignSamples (float radius);
    /** A box of width varying continuously with the variance. */
    static Box boxWithVariance (double variance);
};
