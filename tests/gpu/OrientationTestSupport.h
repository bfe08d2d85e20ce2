#pragma once

// Synthetic images and the orientation chain shared by the orientation and
// smoothing tests (included once per test executable).

#include "gpu/GPUImageBlurTensors.h"
#include "gpu/GPUImageGetTensors.h"
#include "gpu/GPUImageGetTensorsAngle.h"

#include "GpuTestSupport.h"

#include <algorithm>
#include <cmath>

namespace quillet::test
{
constexpr double pi = 3.14159265358979323846;

/** Opaque grey pixels in buffer order from a level function of (x, y). */
template <typename LevelAt>
std::vector<uint8_t> greyImage (int width, int height, LevelAt levelAt)
{
    std::vector<uint8_t> pixels ((size_t) width * (size_t) height * 4);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto level = (uint8_t) std::lround (std::clamp (levelAt (x, y), 0.0, 255.0));
            uint8_t* pixel = &pixels[((size_t) y * (size_t) width + (size_t) x) * 4];
            pixel[0] = 255;
            pixel[1] = pixel[2] = pixel[3] = level;
        }

    return pixels;
}

/** Concentric rings around the image centre with the given period in pixels. */
inline std::vector<uint8_t> ringImage (int size, double period)
{
    const double centre = size * 0.5;
    return greyImage (size, size, [&] (int x, int y)
    {
        const double r = std::hypot (x + 0.5 - centre, y + 0.5 - centre);
        return 127.5 + 127.5 * std::cos (2.0 * pi * r / period);
    });
}

/** The orientation field of an image: tensors, smoothing, angle; read back. */
inline std::vector<uint8_t> orientationField (const std::vector<uint8_t>& pixels, int width, int height,
                                              float spread, int iterations)
{
    GPUImageRawDataInput input;
    auto* tensors = new GPUImageGetTensors();
    auto* blur = new GPUImageBlurTensors();
    auto* angle = new GPUImageGetTensorsAngle();

    for (GPUImageFilter* filter : std::initializer_list<GPUImageFilter*> { tensors, blur, angle })
        filter->setUsesProgramCache (true);

    tensors->prepare();
    blur->prepare();
    blur->setBlurSpread (spread);
    blur->setIterations (iterations);
    angle->prepare();

    input.connectTarget (tensors);
    tensors->connectTarget (blur);
    blur->connectTarget (angle);

    std::vector<uint8_t> field;

    if (input.uploadBytes (pixels.data(), width, height))
    {
        input.pushFrame();
        field = readBack (*angle);
    }

    blur->disconnectTarget (angle);
    tensors->disconnectTarget (blur);
    input.disconnectTarget (tensors);
    return field;
}

/** The stored direction (radians, x right, y down the rows) of a field pixel. */
inline double decodedAngle (const uint8_t* pixel)
{
    const double c = pixel[1] / 255.0 * 2.0 - 1.0;
    const double s = pixel[2] / 255.0 * 2.0 - 1.0;
    return 0.5 * std::atan2 (s, c);
}

/** The difference of two axial directions in degrees (0 .. 90). */
inline double axialDifferenceDegrees (double a, double b)
{
    double d = std::fmod (std::abs (a - b), pi);
    return std::min (d, pi - d) * 180.0 / pi;
}
} // namespace quillet::test
