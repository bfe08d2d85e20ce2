#include "imaging/CpuBlur.h"


#include <algorithm>
#include <cmath>

namespace
{
// The box-filter design of the GPU blur (GPUImageGaussianBlur): which
// filters, with which sample positions, rendered how often.
constexpr double largestFractionalBox = 1.5;
constexpr double largestGeneratedBox = 12.0;
// Compared with 2c, the radius itself, while the two limits above are compared with c, half the
// radius; so the design changes at radius 3, 24 and 175.
constexpr double largestRepeatedBox8Radius = 175.0;
constexpr int renderRepeats = 2;

using Weights = std::vector<double>;   // offsets -reach .. reach

/** Adds weight to a linearly filtered sample at offset (texels). */
void addSample (Weights& w, int reach, double offset, double weight)
{
    // floor, not a cast, so negative offsets split the right way: -1.5 gives base -2 and fraction
    // 0.5, half the weight for texel -2 and half for -1.
    const double base = std::floor (offset);
    const double fraction = offset - base;
    const int index = (int) base + reach;
    if (index >= 0 && index < (int) w.size())
        w[(size_t) index] += weight * (1.0 - fraction);
    if (fraction > 0.0 && index + 1 >= 0 && index + 1 < (int) w.size())
        w[(size_t) index + 1] += weight * fraction;
}

/** A symmetric sampling filter: centre weight, offsets and their weights, divisor. */
Weights samplingKernel (double centreWeight, const std::vector<std::pair<double, double>>& pairs, double divisor)
{
    double far = 0.0;
    for (const auto& p : pairs)
        far = std::max (far, std::abs (p.first));
    // Leaves a spare zero at each end: far = 7.5 gives reach 9 though the outermost texel touched
    // is 8. Callers that need the true reach trim the kernel first.
    const int reach = (int) std::ceil (far) + 1;
    Weights w ((size_t) (2 * reach + 1), 0.0);
    addSample (w, reach, 0.0, centreWeight / divisor);
    for (const auto& [offset, weight] : pairs)
    {
        addSample (w, reach, offset, weight / divisor);
        addSample (w, reach, -offset, weight / divisor);
    }
    return w;
}

// With spread 1 the samples fall midway between texels and share their weight between two
// neighbours, so texels -8 .. 8 all get 0.5 / 8.5 = 1/17, a flat box. A larger spread makes the
// weights uneven.
Weights box8 (double spread)
{
    std::vector<std::pair<double, double>> pairs;
    for (double k : { 1.5, 3.5, 5.5, 7.5 })
        pairs.emplace_back (k * spread, 1.0);
    return samplingKernel (0.5, pairs, 8.5);
}

Weights convolve (const Weights& a, const Weights& b)
{
    Weights out (a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            out[i + j] += a[i] * b[j];
    return out;
}

// Takes one element from both ends at a time, so the centre stays at size() / 2. The last element
// is kept, so even an all-zero kernel does not become empty.
Weights trimmed (Weights w)
{
    // Drop zero ends symmetrically.
    while (w.size() > 1 && std::abs (w.front()) < 1e-12 && std::abs (w.back()) < 1e-12)
    {
        w.erase (w.begin());
        w.pop_back();
    }
    return w;
}

// Takes the centre element as the mean, which holds for symmetric kernels of odd length. The
// weights need not sum to 1; a flat box of 17 gives 8 * 9 / 3 = 24.
double varianceOf (const Weights& w)
{
    const int reach = (int) (w.size() / 2);
    double sum = 0.0, moment = 0.0;
    for (int i = 0; i < (int) w.size(); ++i)
    {
        sum += w[(size_t) i];
        moment += w[(size_t) i] * (double) (i - reach) * (double) (i - reach);
    }
    return sum > 0.0 ? moment / sum : 0.0;
}

} // namespace

//==============================================================================
int CpuBlurPlan::reach() const
{
    if (! boxes.empty())
    {
        int total = 0;
        for (const auto& b : boxes)
            total += b.halfWidth + b.endSpan;
        // Boxes run one after another, so their reaches add. endSpan counts even when endWeight is
        // 0, because the running sums still read those pixels.
        return total;
    }
    return (int) taps.size() / 2;
}

namespace
{
/** A symmetric sampling filter: centre weight, offsets and their weights, divisor. */
struct Sampling
{
    double centreWeight;
    std::vector<std::pair<double, double>> pairs;
    // Must equal centreWeight plus twice the sum of the pair weights, so that the kernel sums to 1
    // and the blur keeps brightness: 0.5 + 2 * 4 = 8.5 for box8Sampling.
    double divisor;
};

// Holds the same numbers as box8(). Change both together: the exact weights come from here, the
// variance of the replacement box from box8().
Sampling box8Sampling (double spread)
{
    Sampling s { 0.5, {}, 8.5 };
    for (double k : { 1.5, 3.5, 5.5, 7.5 })
        s.pairs.emplace_back (k * spread, 1.0);
    return s;
}

Sampling box12Sampling()
{
    Sampling s { 0.5, {}, 12.5 };
    for (double k : { 1.5, 3.5, 5.5, 7.5, 9.5, 11.5 })
        s.pairs.emplace_back (k, 1.0);
    return s;
}

/** The renders of the design for a radius: each filter's samples and how often it runs. */
std::vector<std::pair<Sampling, int>> designSamplings (float radius)
{
    // Far beyond any radius in use; keeps the kernels' memory bounded.
    constexpr double largestBox = 100000.0;
    // A NaN or infinite radius counts as 0, which ends as the single weight 1, no blur.
    const double c = std::isfinite (radius) ? std::clamp ((double) radius * 0.5, 0.0, largestBox) : 0.0;
    std::vector<std::pair<Sampling, int>> renders;

    if (c <= largestFractionalBox)
    {
        // Offset c slides the outer samples outwards: radius 2 gives 0.4 0.2 0.4, and radius 3
        // splits them over two texels each, a flat box of five weights of 0.2.
        renders.push_back ({ { 0.2, { { c, 0.4 } }, 1.0 }, renderRepeats });
    }
    else if (c <= largestGeneratedBox)
    {
        // Full sample pairs plus a last one with the remaining weight, so the box grows smoothly.
        // Radius 10 gives r = 2.5, count 3 and last 0.5: offsets 1.5, 3.5, 5.5 with weights 1, 1,
        // 0.5 and divisor 5.5.
        const double r = std::min (c, largestGeneratedBox) * 0.5;
        const int count = (int) std::ceil (r);
        const double last = r - count + 1.0;
        std::vector<std::pair<double, double>> pairs;
        for (int i = 0; i < count; ++i)
            pairs.emplace_back (2.0 * i + 1.5, i < count - 1 ? 1.0 : last);
        renders.push_back ({ { 0.5, pairs, 0.5 + 2.0 * (count - 1 + last) }, renderRepeats });
    }
    else if (2.0 * c <= largestRepeatedBox8Radius)
    {
        // The samples are spread apart to reach far, and the unit-spread box then smooths over the
        // gaps. Radius 100 gives spread 5, so samples at 7.5, 17.5, 27.5 and 37.5.
        renders.push_back ({ box8Sampling (c / 10.0), renderRepeats });
        renders.push_back ({ box8Sampling (1.0), renderRepeats });
    }
    else
    {
        renders.push_back ({ box8Sampling (c / 10.0 * 0.7), 4 });
        renders.push_back ({ box12Sampling(), 3 });
    }
    return renders;
}

/** The renders of the design for a radius: each kernel and how often it runs. */
std::vector<std::pair<Weights, int>> designRenders (float radius)
{
    std::vector<std::pair<Weights, int>> renders;
    for (const auto& [sampling, times] : designSamplings (radius))
        renders.push_back ({ samplingKernel (sampling.centreWeight, sampling.pairs, sampling.divisor), times });
    return renders;
}
} // namespace

std::vector<std::pair<std::vector<std::pair<double, double>>, int>> CpuBlurPlan::gaussianDesignSamples (float radius)
{
    std::vector<std::pair<std::vector<std::pair<double, double>>, int>> renders;
    for (const auto& [sampling, times] : designSamplings (radius))
    {
        std::vector<std::pair<double, double>> samples { { 0.0, sampling.centreWeight / sampling.divisor } };
        for (const auto& [offset, weight] : sampling.pairs)
        {
            samples.emplace_back (offset, weight / sampling.divisor);
            samples.emplace_back (-offset, weight / sampling.divisor);
        }
        renders.push_back ({ samples, times });
    }
    return renders;
}

std::vector<double> CpuBlurPlan::gaussianDesignWeights (float radius)
{
    // Starts from the kernel that changes nothing and folds in each render. Radius 3 folds a flat
    // box of five twice, giving 1 2 3 4 5 4 3 2 1 over 25, a reach of 4.
    Weights total { 1.0 };
    for (const auto& [kernel, times] : designRenders (radius))
        for (int i = 0; i < times; ++i)
            total = convolve (total, kernel);
    return trimmed (total);
}

CpuBlurPlan::Box CpuBlurPlan::boxWithVariance (double variance)
{
    Box box;
    // Written as a negation so that NaN also returns the default box, a single weight of 1.
    if (! (variance > 0.0))
        return box;

    // Unit box of half width r has variance r (r + 1) / 3; the end weights
    // bridge to the next width.
    int r = (int) std::floor ((std::sqrt (1.0 + 12.0 * variance) - 1.0) / 2.0);
    r = std::max (r, 0);
    // Corrects a square root that rounded down, so that r is the widest plain box whose variance
    // does not exceed the target. The divisor below relies on this to stay positive.
    while ((double) (r + 1) * (r + 2) / 3.0 <= variance)
        ++r;
    const double sumOfSquares = (double) r * (r + 1) * (2 * r + 1) / 3.0;
    // Solves (sumOfSquares + 2f (r + 1)^2) / (2r + 1 + 2f) = variance for f. Variance 1 gives r =
    // 1, sumOfSquares 2 and f = (3 - 2) / (8 - 2) = 1/6.
    const double f = (variance * (2 * r + 1) - sumOfSquares) / (2.0 * (r + 1) * (r + 1) - 2.0 * variance);
    box.halfWidth = r;
    box.endWeight = (float) std::clamp (f, 0.0, 1.0);
    return box;
}

CpuBlurPlan CpuBlurPlan::forGaussianDesign (float radius, int exactTapsReach)
{
    // Each render adds its kernel's reach.
    const auto renders = designRenders (radius);
    // Adding reaches avoids the costly convolution when boxes will be used. Radius 100 gives 2 *
    // 38 + 2 * 8 = 92.
    int reach = 0;
    for (const auto& [kernel, times] : renders)
        reach += times * (int) (trimmed (kernel).size() / 2);

    CpuBlurPlan plan;
    if (reach <= exactTapsReach)
    {
        const auto weights = gaussianDesignWeights (radius);
        plan.taps.assign (weights.begin(), weights.end());
        return plan;
    }

    // Every render as a running box: the generated box and the unit-spread
    // 8- and 12-sample boxes are boxes exactly (each sample averages two
    // texels); widely spaced samples become a box of the same spread.
    const double c = std::isfinite (radius) ? std::clamp ((double) radius * 0.5, 0.0, 100000.0) : 0.0;
    auto add = [&plan] (Box box, int times)
    {
        for (int i = 0; i < times; ++i)
            plan.boxes.push_back (box);
    };

    // These cases must follow the ones in designSamplings. Radius 10 gives halfWidth 4, endWeight
    // 0.5 and endSpan 2: total weight 9 + 2 = 11, twice the sampling divisor because the samples
    // put half weights on texels.
    if (c <= largestGeneratedBox)
    {
        const double r = std::min (c, largestGeneratedBox) * 0.5;
        const int count = std::max (1, (int) std::ceil (r));
        const double last = r - count + 1.0;
        add ({ 2 * count - 2, (float) last, 2 }, renderRepeats);
    }
    else
    {
        const bool wide = 2.0 * c > largestRepeatedBox8Radius;
        const double spread = wide ? c / 10.0 * 0.7 : c / 10.0;
        add (boxWithVariance (varianceOf (trimmed (box8 (spread)))), wide ? 4 : renderRepeats);
        if (wide)
            add ({ 12, 0.0f, 1 }, 3);
        else
            add ({ 8, 0.0f, 1 }, renderRepeats);
    }
    return plan;
}
