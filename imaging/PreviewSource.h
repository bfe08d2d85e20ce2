#pragma once

#include <vector>

class SxImageRgbaBytes;

/** The reduced copy of the photo that interactive renders work on: the
    working image fitted into the preview bound (1500 x 1500) with a light
    unsharp mask, so that a preview shows the same crispness as the full-size
    picture. The render scheduler and the headless render command both build
    it here, so a preview from either looks the same. */
class PreviewSource
{
public:
    static constexpr int boundWidth = 1500;
    static constexpr int boundHeight = 1500;
    static constexpr double sharpenRadius = 0.65;
    static constexpr double sharpenAmount = 0.65;

    struct Size
    {
        int width = 0;
        int height = 0;
    };

    /** The fitted size of a width by height working image: the last pixel
        positions (size - 1) are scaled into the bound with integer division,
        then one is added back, so 6000 x 4000 gives 1501 x 1000 and an
        800 x 600 photo is scaled up to 1501 x 1125. Sides below 1 count as 1. */
    static Size fittedSize (int width, int height, int boundW = boundWidth, int boundH = boundHeight);

    /** A new buffer of the fitted size filled bilinearly from the whole
        working image and sharpened; null for a null or empty image. The
        caller owns the result. */
    static SxImageRgbaBytes* create (const SxImageRgbaBytes* workingImage);

    /** The normalised taps of the preview sharpening blur for radius r: an
        odd count, symmetric, summing to 1 (7 taps for 0.65). */
    static std::vector<double> sharpenKernel (double radius);

    /** Unsharp mask on all four bytes of every pixel, in place: a separable
        blur with sharpenKernel (rows, then columns; edge pixels repeat past
        the border), then each byte becomes clamp(b + (b - blurred) * amount)
        in double precision, truncated. */
    static void sharpen (SxImageRgbaBytes* image, double radius, double amount);
};
