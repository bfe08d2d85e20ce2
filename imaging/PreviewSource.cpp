/*
 * Builds the small sharpened picture that previews render from. PreviewSource::create gets the
 * size from fittedSize, fills a new buffer from the whole working image and sharpens that buffer
 * in place. The sharpening takes its taps from sharpenKernel and makes two passes over RowParallel
 * bands, with a float buffer between them. No state is kept between calls, and the working image
 * is only read.
 */
#include "imaging/PreviewSource.h"

#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

// Finds the height the photo would have at the full bound width, and pins whichever side reaches
// its bound first. For 4000 x 6000 that height is 5999 * 1500 / 3999 = 2250, above 1500, so the
// height is pinned and the width becomes 3999 * 1500 / 5999 = 999; adding one back gives 1000 x
// 1501.
PreviewSource::Size PreviewSource::fittedSize (int width, int height, int boundW, int boundH)
{
    // Work on the last pixel positions, as the scheduler always has.
    const int64_t w = std::max (width, 1) - 1;
    const int64_t h = std::max (height, 1) - 1;
    // The products are taken in 64 bits: with a bound of 1500, an int would overflow once a side
    // passes about 1.4 million.
    const int64_t bw = boundW;
    const int64_t bh = boundH;

    // A one-pixel-wide photo has w = 0: treat it as taller than any bound
    // (or, when both sides are one pixel, as square) instead of dividing by 0.
    const int64_t fittedHeightAtFullWidth = w > 0 ? h * bw / w : (h > 0 ? bh + 1 : bw);

    Size size;
    if (bh < fittedHeightAtFullWidth)
    {
        size.width = int (h > 0 ? w * bh / h : 0);
        size.height = int (bh);
    }
    else
    {
        size.width = int (bw);
        size.height = int (fittedHeightAtFullWidth);
    }

    size.width += 1;
    size.height += 1;
    return size;
}

SxImageRgbaBytes* PreviewSource::create (const SxImageRgbaBytes* workingImage)
{
    if (workingImage == nullptr || workingImage->isEmpty())
        return nullptr;

    const auto size = fittedSize (workingImage->width, workingImage->height);
    // The unique_ptr frees the buffer on the early return; release() at the end hands it to the
    // caller.
    auto preview = std::make_unique<SxImageRgbaBytes> (size.width, size.height);
    if (preview->isEmpty())
        return nullptr;

    resampleRect (preview.get(), workingImage,
                  InclusiveRect::wholeImage (workingImage->width, workingImage->height),
                  InclusiveRect::wholeImage (size.width, size.height), resampleBilinear);
    sharpen (preview.get(), sharpenRadius, sharpenAmount);
    return preview.release();
}

std::vector<double> PreviewSource::sharpenKernel (double radius)
{
    // The sign of the radius is dropped, and the added 1 keeps d from reaching zero. Radius 0.65
    // gives d = 1.65, ceil (2.8) = 3 taps to each side and a reach of 3.3; radius 0 still gives 5
    // taps.
    const double d = std::abs (radius) + 1.0;
    const int taps = 2 * int (std::ceil (2.0 * d - 0.5)) + 1;
    const int centre = taps / 2;
    const double twoDSquared = 2.0 * d * d;
    const double reach = 2.0 * d;

    std::vector<double> kernel ((size_t) taps, 0.0);

    double centreSum = 0.0;
    // Each tap is the mean of the Gaussian over a cell one pixel wide, not its value at the
    // middle. The centre cell is sampled at 51 points from -0.5 to 0.5.
    for (int j = 0; j <= 50; ++j)
    {
        const double v = 0.02 * j - 0.5;
        centreSum += std::exp (-v * v / twoDSquared);
    }
    kernel[(size_t) centre] = centreSum / 51.0;

    for (int i = centre + 1; i < taps; ++i)
    {
        double sum = 0.0;
        for (int j = 1; j <= 50; ++j)
        {
            const double v = (i - centre - 0.5) + 0.02 * j;
            // Samples past the reach add nothing while the divisor stays 50, which weakens the
            // outermost taps: for radius 0.65 their cell runs to 3.5 but counts only up to 3.3.
            if (v <= reach)
                sum += std::exp (-v * v / twoDSquared);
        }
        kernel[(size_t) i] = sum / 50.0;
        kernel[(size_t) (2 * centre - i)] = sum / 50.0;
    }

    // Without a sum of 1 a flat area would blur to another value, and the mask would shift its
    // brightness.
    double total = 0.0;
    for (double weight : kernel)
        total += weight;
    for (double& weight : kernel)
        weight /= total;

    return kernel;
}

void PreviewSource::sharpen (SxImageRgbaBytes* image, double radius, double amount)
{
    if (image == nullptr || image->isEmpty())
        return;

    const int width = image->width;
    const int height = image->height;
    const auto kernel = sharpenKernel (radius);
    const int centre = (int) kernel.size() / 2;
    const size_t rowValues = (size_t) width * 4;
    const size_t bytesTouched = image->byteCount() * 9;

    // Floats keep the fractions of the first pass, and the separate buffer leaves the original
    // bytes intact for the second.
    std::vector<float> rowBlurred (rowValues * (size_t) height);

    RowParallel::forEachBand (height, bytesTouched, [&] (int firstRow, int endRow)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* line = image->getLine (y);
            float* out = rowBlurred.data() + rowValues * (size_t) y;

            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    double sum = 0.0;
                    for (int k = 0; k < (int) kernel.size(); ++k)
                    {
                        const int sx = std::clamp (x + k - centre, 0, width - 1);
                        sum += kernel[(size_t) k] * line[(size_t) sx * 4 + (size_t) c];
                    }
                    out[(size_t) x * 4 + (size_t) c] = (float) sum;
                }
        }
    });

    // The columns read the row-blurred rows of their neighbours, so every row
    // of the first pass must be finished before the second starts (it is:
    // forEachBand returns when all bands are done).
    RowParallel::forEachBand (height, bytesTouched, [&] (int firstRow, int endRow)
    {
        // A band writes its own rows of the image and reads neighbouring rows from rowBlurred
        // only, so it can't see bytes another band has already sharpened.
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* line = image->getLine (y);

            for (size_t i = 0; i < rowValues; ++i)
            {
                double blurred = 0.0;
                for (int k = 0; k < (int) kernel.size(); ++k)
                {
                    const int sy = std::clamp (y + k - centre, 0, height - 1);
                    blurred += kernel[(size_t) k] * rowBlurred[rowValues * (size_t) sy + i];
                }

                const double original = line[i];
                // With amount 0.65, a byte of 200 over a blur of 190 gives 206.5, stored as 206.
                // The clamp must come before the cast, which is undefined for values outside a
                // byte.
                const double sharpened = std::clamp (original + (original - blurred) * amount, 0.0, 255.0);
                line[i] = (uint8_t) sharpened;
            }
        }
    });
}
