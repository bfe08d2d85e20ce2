#include "imaging/CpuStreak.h"

#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>

namespace
{
void giveSize (SxImageRgbaBytes& image, int width, int height)
{
    if (image.width != width || image.height != height || image.data == nullptr)
        resize (&image, width, height, resampleNone);
}

CpuPixels pixelsOf (const SxImageRgbaBytes& image)
{
    return { image.data, image.width, image.height, 4 };
}
} // namespace

std::vector<CpuLinearSample> CpuStreak::passSamples (float length, double angle)
{
    // The shader's length is written with two decimals; each pass covers
    // half of it with at least one interval, samples at most a pixel apart.
    const float streakLength = (float) (std::round (std::max (0.0f, length) * 100.0) / 100.0);
    const float passLength = streakLength * 0.5f;
    const int intervals = (int) passLength + 1;

    // The shader's direction (cos, -sin) in pixels with rows running down,
    // its angle given as a float.
    const float a = (float) angle;
    const float alongX = std::cos (a), alongY = -std::sin (a);
    const float stepX = alongX * (passLength / (float) intervals), stepY = alongY * (passLength / (float) intervals);
    const float firstX = -alongX * (passLength * 0.5f), firstY = -alongY * (passLength * 0.5f);

    std::vector<CpuLinearSample> samples;
    for (int i = 0; i <= intervals; ++i)
        samples.push_back ({ firstX + stepX * (float) i, firstY + stepY * (float) i,
                             (float) (((i == 0 || i == intervals) ? 0.5 : 1.0) / intervals) });
    return samples;
}

void CpuStreak::streak (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, float length, double angle)
{
    if (source.isEmpty() || source.data == nullptr)
        return;

    // Both passes apply the same kernel, each stored in 8 bits.
    const auto kernel = passSamples (length, angle);
    // Kept between calls: a fresh buffer of this size costs its page faults.
    thread_local std::vector<uint8_t> firstPass;
    firstPass.resize (source.byteCount());
    const CpuPixels between { firstPass.data(), source.width, source.height, 4 };
    giveSize (result, source.width, source.height);
    CpuKernel::apply (pixelsOf (source), between, kernel);
    CpuKernel::apply (between, pixelsOf (result), kernel);
}
