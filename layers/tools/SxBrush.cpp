/*
 * Builds a round brush tip as a byte image and presses it into a mask, either raising the mask
 * toward 255 or lowering it toward 0. The tip is made on first use and a resampled copy is kept
 * beside it; both are owned by the brush and replaced when the tip is rebuilt. The free functions
 * share one path: the overlap of stamp and mask is worked out first, then a byte rule runs on each
 * overlapping pixel whose tip value is above zero.
 */
#include "layers/tools/SxBrush.h"

#include "imaging/PixelOperations.h"
#include "imaging/PixelSpan.h"
#include "imaging/SxImageAlphaByte.h"

#include <cmath>

namespace
{
    // Nulls the caller's pointer as well, so a second release or a later null check sees an empty
    // slot.
    void releaseStamp (SxImageAlphaByte*& image)
    {
        if (image != nullptr)
            image->release();
        image = nullptr;
    }

    /** The mask columns and rows a stamp centred at position covers, with
        the stamp index of the first of them; empty when nothing overlaps. */
    struct StampCoverage
    {
        int firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
        int stampLeft = 0, stampTop = 0;

        bool isEmpty() const noexcept { return lastColumn < firstColumn || lastRow < firstRow; }
    };

    /** int() of a float that may be far out of range or not a number. */
    int truncated (float value)
    {
        // The negated comparison also catches NaN, which ends up at the lower limit. Limits of one
        // thousand million leave room in an int for adding a stamp's width afterwards.
        if (! (value > -1.0e9f))
            return -1000000000;
        if (value > 1.0e9f)
            return 1000000000;
        return (int) value;
    }

    // Works out the overlap per axis. A stamp 5 wide at x = 10 has its left at int(7.5) = 7 and
    // covers columns 7 to 11. At x = 1 the left is int(-1.5) = -1, so drawing starts at mask
    // column 0 with stamp column 1 and ends at column 3.
    StampCoverage coverageOf (const SxImageAlphaByte& mask, juce::Point<float> position, const SxImageAlphaByte& stamp)
    {
        StampCoverage c;
        if (mask.data == nullptr || stamp.data == nullptr)
            return c;
        const float halfWidth = (float) stamp.width / 2.0f;
        const float halfHeight = (float) stamp.height / 2.0f;
        c.stampLeft = truncated (position.x - halfWidth);
        c.stampTop = truncated (position.y - halfHeight);
        // Clamped to the mask and to the stamp.
        c.firstColumn = juce::jmax (0, c.stampLeft);
        c.firstRow = juce::jmax (0, c.stampTop);
        // The third limit keeps the stamp index inside the tip: in the 5 wide case at x = 10 the
        // right side truncates to 12, but the tip's last column lands on 11.
        c.lastColumn = juce::jmin (mask.width - 1, truncated (position.x + halfWidth), c.stampLeft + stamp.width - 1);
        c.lastRow = juce::jmin (mask.height - 1, truncated (position.y + halfHeight), c.stampTop + stamp.height - 1);
        return c;
    }

    template <typename ByteRule>
    void applyStamp (SxImageAlphaByte& mask, juce::Point<float> position, const SxImageAlphaByte& stamp, ByteRule rule)
    {
        const auto c = coverageOf (mask, position, stamp);
        if (c.isEmpty())
            return;
        for (int y = c.firstRow; y <= c.lastRow; ++y)
        {
            uint8_t* out = mask.getLine (y);
            const uint8_t* tip = stamp.getLine (y - c.stampTop);
            for (int x = c.firstColumn; x <= c.lastColumn; ++x)
                if (const uint8_t g = tip[x - c.stampLeft]; g > 0)
                    out[x] = rule (out[x], g);
        }
    }
} // namespace

//==============================================================================
SxBrush::SxBrush (float diameterToUse, float hardnessToUse, float strengthToUse)
    : diameter (diameterToUse), hardness (hardnessToUse), strength (strengthToUse)
{
}

SxBrush::~SxBrush()
{
    releaseStamp (stamp);
    releaseStamp (scaledStamp);
    releaseStamp (texture);
}

void SxBrush::makeStamp()
{
    // Both go together: getScaledStamp compares only sizes, so a copy of the old tip would
    // otherwise be handed out again whenever the new one had the same size.
    releaseStamp (stamp);
    releaseStamp (scaledStamp);

    // Rounds fractional diameters up, so 40.5 gives 41 columns, and keeps at least one.
    const int n = juce::jmax (truncated (diameter + 0.99f), 1);
    int rows = n;
    // The rows follow the texture's proportions; the product is taken in 64 bits so that it cannot
    // overflow an int.
    if (texture != nullptr && texture->width > 0)
        rows = juce::jmax ((int) ((int64_t) n * texture->height / texture->width), 1);
    stamp = new SxImageAlphaByte (n, rows);
    // A stamp without data stays in place, and coverageOf then reports no overlap for it.
    if (stamp->data == nullptr)
        return;

    const float radius = diameter / 2.0f;
    // The hardness sets how much of the radius the falloff takes: 0 gives a flat disc with a sharp
    // edge, 1 a falloff that starts at the centre. At 0 inner equals radius, so the falloff
    // branch, which divides by their difference, is never entered.
    const float inner = radius - hardness * radius;
    const float cx = (float) n / 2.0f;
    const float cy = (float) rows / 2.0f;

    for (int i = 0; i < rows; ++i)
    {
        uint8_t* line = stamp->getLine (i);
        for (int j = 0; j < n; ++j)
        {
            const float d = std::hypot ((float) j - cx, (float) i - cy);
            float f = 0.0f;
            if (d < inner)
                f = strength;
            else if (d < radius)
            {
                // A smoothstep from 0 at the rim to 1 at inner. With radius 20, inner 0 and d =
                // 10, t is 0.5 and f is half the strength; a strength of 0.5 then gives the byte
                // int(63.75) = 63.
                const float t = (radius - d) / (radius - inner);
                f = strength * (3.0f - 2.0f * t) * t * t;
            }
            if (texture == nullptr)
                line[j] = (uint8_t) juce::jlimit (0, 255, (int) (f * 255.0f));
            else
            {
                // Nearest-pixel lookup that stretches the texture over the whole tip.
                const int tx = juce::jmin (texture->width - 1, j * texture->width / n);
                const int ty = juce::jmin (texture->height - 1, i * texture->height / rows);
                line[j] = (uint8_t) juce::jlimit (0, 255, (int) ((float) texture->getLine (ty)[tx] * f));
            }
        }
    }
}

const SxImageAlphaByte& SxBrush::getStamp()
{
    if (stamp == nullptr)
        makeStamp();
    return *stamp;
}

// The result belongs to the brush and must not be released by the caller; it can go stale at the
// next makeStamp or at a call with another scale.
const SxImageAlphaByte* SxBrush::getScaledStamp (float scale)
{
    const auto& tip = getStamp();
    const int width = juce::jmax (truncated ((float) tip.width * scale), 1);
    const int height = juce::jmax (truncated ((float) tip.height * scale), 1);
    if (tip.width == width && tip.height == height)
        return &tip;
    if (scaledStamp != nullptr && scaledStamp->width == width && scaledStamp->height == height)
        return scaledStamp;
    releaseStamp (scaledStamp);
    scaledStamp = resampledAlphaBilinear (tip, width, height);
    return scaledStamp;
}

uint8_t SxBrush::stampValueAt (float x, float y) const
{
    const auto* image = scaledStamp != nullptr ? scaledStamp : stamp;
    // Written as negated comparisons so that NaN coordinates also return 0.
    if (image == nullptr || image->data == nullptr || ! (x >= 0.0f) || ! (y >= 0.0f))
        return 0;
    const int ix = truncated (x), iy = truncated (y);
    if (ix >= image->width || iy >= image->height)
        return 0;
    return image->getLine (iy)[ix];
}

//==============================================================================
InclusiveRect stampRectangle (juce::Point<float> position, const SxImageAlphaByte& stamp)
{
    // The extra pixel allows for truncation: a stamp 40 wide at x = 100 covers columns 80 to 119,
    // and the rectangle runs from 79 to 121.
    const float reach = (float) stamp.width / 2.0f + 1.0f;
    return { position.x - reach, position.y - reach, position.x + reach, position.y + reach };
}

int removingOpacityByte (float opacity, float pressure)
{
    const float product = opacity * 255.0f * pressure;
    // An opacity of 0.5 at full pressure gives int(127.5) = 127. A NaN or infinite product gives
    // 0, which leaves the mask unchanged.
    return std::isfinite (product) ? juce::jlimit (0, 255, (int) product) : 0;
}

float restoringAmount (float opacity, float pressure)
{
    const float amount = opacity * 0.35f * pressure;
    return std::isfinite (amount) ? amount : 0.0f;
}

void stampRemove (SxImageAlphaByte& mask, juce::Point<float> position, int opacityByte, const SxImageAlphaByte& stamp)
{
    const int opacity = juce::jlimit (0, 255, opacityByte);
    applyStamp (mask, position, stamp, [opacity] (uint8_t m, uint8_t g)
    {
        const uint32_t v = div255r ((uint32_t) g * 255u);
        uint32_t k = (uint32_t) (int) ((float) v / 255.0f * (float) opacity) & 0xFFu;
        k = (uint32_t) (int) ((float) k * 1.0f) & 0xFFu;
        // Closes the share k / 255 of the gap to 255, so repeated stamps have less and less effect
        // and cannot overshoot: with k = 127 a mask byte goes from 0 to 127, then to 190.
        return (uint8_t) (m + (k * (255u - m)) / 255u);
    });
}

void stampRestore (SxImageAlphaByte& mask, juce::Point<float> position, float amount, const SxImageAlphaByte& stamp)
{
    applyStamp (mask, position, stamp, [amount] (uint8_t m, uint8_t g)
    {
        // Subtracts an amount that does not depend on the mask byte, unlike the proportional step
        // in stampRemove, so repeated stamps do reach 0.
        const float lowered = (float) m - (float) div255r (255u * g) * amount * 1.0f;
        // Results below 1, negative ones and NaN become 0 here, before the cast to a byte, which
        // could not represent them.
        if (! (lowered >= 1.0f))
            return (uint8_t) 0;
        if (lowered > 254.0f)
            return (uint8_t) 255;
        return (uint8_t) lowered;
    });
}
