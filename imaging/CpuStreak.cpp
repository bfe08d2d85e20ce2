#include "imaging/CpuStreak.h"

#include "imaging/CpuBlur.h"
#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
void giveSize (SxImageRgbaBytes& image, int width, int height)
{
    if (image.width != width || image.height != height || image.data == nullptr)
        resize (&image, width, height, resampleNone);
}

/** The pixels of image turned about the main diagonal (rows become columns). */
void transpose (const SxImageRgbaBytes& image, SxImageRgbaBytes& turned)
{
    giveSize (turned, image.height, image.width);
    constexpr int block = 32;
    RowParallel::forEachBand ((image.height + block - 1) / block, image.byteCount() * 2, [&] (int firstBlock, int endBlock)
    {
        for (int y0 = firstBlock * block; y0 < std::min (image.height, endBlock * block); y0 += block)
            for (int x0 = 0; x0 < image.width; x0 += block)
                for (int y = y0; y < std::min (image.height, y0 + block); ++y)
                {
                    const uint8_t* in = image.getLine (y);
                    for (int x = x0; x < std::min (image.width, x0 + block); ++x)
                        std::memcpy (turned.getLine (x) + (size_t) y * 4, in + (size_t) x * 4, 4);
                }
    });
}

/** The streak along lines y = c + x * slope (|slope| <= 1), through
    sheared rows. */
void streakAlongRows (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, double slope, const CpuBlurPlan::Box& box)
{
    const int width = source.width, height = source.height;
    giveSize (result, width, height);

    const double lastShift = slope * (width - 1);
    const int firstLine = (int) std::floor (-std::max (0.0, lastShift)) - 1;
    const int lastLine = (int) std::ceil ((height - 1) - std::min (0.0, lastShift)) + 1;
    const int lineCount = lastLine - firstLine + 1;
    const size_t lineBytes = (size_t) width * 4;
    std::vector<uint8_t> lines ((size_t) lineCount * lineBytes);

    RowParallel::forEachBand (lineCount, lines.size() * 4, [&] (int first, int end)
    {
        std::vector<float> row ((size_t) width * 4), scratch;
        for (int i = first; i < end; ++i)
        {
            const int line = firstLine + i;
            for (int x = 0; x < width; ++x)
            {
                const double y = line + slope * x;
                const double base = std::floor (y);
                const float f = (float) (y - base);
                const uint8_t* a = source.getLine (std::clamp ((int) base, 0, height - 1)) + (size_t) x * 4;
                const uint8_t* b = source.getLine (std::clamp ((int) base + 1, 0, height - 1)) + (size_t) x * 4;
                for (int c = 0; c < 4; ++c)
                    row[(size_t) x * 4 + (size_t) c] = (float) a[c] + ((float) b[c] - (float) a[c]) * f;
            }

            CpuBlurPlan plan;
            plan.boxes = { box, box };
            CpuBlur::blurRows (row.data(), 1, width, 4, plan);

            uint8_t* out = lines.data() + (size_t) i * lineBytes;
            for (size_t k = 0; k < lineBytes; ++k)
                out[k] = (uint8_t) std::clamp (row[k] + 0.5f, 0.0f, 255.0f);
        }
    });

    RowParallel::forEachBand (height, result.byteCount() * 3, [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            uint8_t* out = result.getLine (y);
            for (int x = 0; x < width; ++x)
            {
                const double c = y - slope * x;
                const double base = std::floor (c);
                const float f = (float) (c - base);
                const int index = std::clamp ((int) base - firstLine, 0, lineCount - 2);
                const uint8_t* a = lines.data() + (size_t) index * lineBytes + (size_t) x * 4;
                const uint8_t* b = a + lineBytes;
                for (int k = 0; k < 4; ++k)
                    out[(size_t) x * 4 + (size_t) k] = (uint8_t) ((float) a[k] + ((float) b[k] - (float) a[k]) * f + 0.5f);
            }
        }
    });
}
} // namespace

double CpuStreak::passVariance (float length)
{
    // The shader's length is written with two decimals; each of its two
    // passes samples half of it at most one pixel apart, with half weights
    // at the ends.
    const double streakLength = std::round (std::max (0.0f, length) * 100.0) / 100.0;
    const double passLength = streakLength * 0.5;
    const int intervals = (int) passLength + 1;
    double sum = 0.0, moment = 0.0;
    for (int i = 0; i <= intervals; ++i)
    {
        const double u = -passLength * 0.5 + passLength * i / intervals;
        const double w = (i == 0 || i == intervals) ? 0.5 : 1.0;
        sum += w;
        moment += w * u * u;
    }
    return moment / sum;
}

void CpuStreak::streak (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, float length, double angle)
{
    if (source.isEmpty() || source.data == nullptr)
        return;

    // The shader's direction (cos, -sin) in pixels with rows running down,
    // its angle given as a float.
    const float a = (float) angle;
    const double dx = std::cos (a), dy = -std::sin (a);
    const bool alongRows = std::abs (dx) >= std::abs (dy);
    const double major = alongRows ? dx : dy;
    const double slope = alongRows ? dy / dx : dx / dy;

    // Each pass: the samples' spread along the line seen on the major axis,
    // plus the linear filtering between pixels.
    const double variance = passVariance (length) * major * major + 1.0 / 6.0;
    const auto box = CpuBlurPlan::boxWithVariance (variance);

    if (alongRows)
    {
        streakAlongRows (source, result, slope, box);
        return;
    }

    SxImageRgbaBytes turned, turnedResult;
    transpose (source, turned);
    streakAlongRows (turned, turnedResult, slope, box);
    transpose (turnedResult, result);
}
