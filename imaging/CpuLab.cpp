/*
 * Converts single pixels between 8-bit sRGB and Lab codes scaled to 0..255, without rounding the
 * codes. Towards Lab, a byte indexes a table of linear light, a matrix gives XYZ relative to
 * white, and the cube-root curve gives the three codes. The way back inverts this and rounds only
 * at the final sRGB level. Both directions share one set of tables, built at first use and
 * constant afterwards.
 */
#include "imaging/CpuLab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr double epsilon = 216.0 / 24389.0;
constexpr double kappa = 24389.0 / 27.0;
constexpr double whiteX = 0.95047, whiteY = 1.0, whiteZ = 1.08883;
constexpr double offsetA = 88.0, offsetB = 110.0;
constexpr double rangeL = 100.0, rangeA = 188.0, rangeB = 206.0;

/** The cube-root companding of Lab over 0 .. compandTop, linearly interpolated. */
constexpr int compandSteps = 16384;
// The matrix rows sum to the white point, so white gives about 1.0 after the division; the margin
// up to 1.05 keeps rounding above 1 inside the table.
constexpr double compandTop = 1.05;
/** Linear light to sRGB levels over 0 .. 1. */
constexpr int encodeSteps = 8192;

struct Tables
{
    std::array<float, 256> linear {};
    std::vector<float> compand;
    std::vector<float> encode;

    Tables()
    {
        for (int i = 0; i < 256; ++i)
        {
            const double c = i / 255.0;
            linear[(size_t) i] = (float) (c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4));
        }

        compand.resize (compandSteps + 2);
        for (int i = 0; i <= compandSteps + 1; ++i)
        {
            const double t = compandTop * i / compandSteps;
            compand[(size_t) i] = (float) (t <= epsilon ? (kappa * t + 16.0) / 116.0 : std::cbrt (t));
        }

        encode.resize (encodeSteps + 2);
        for (int i = 0; i <= encodeSteps + 1; ++i)
        {
            const double c = std::min (1.0, (double) i / encodeSteps);
            encode[(size_t) i] = (float) (255.0 * (c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow (c, 1.0 / 2.4) - 0.055));
        }
    }
};

const Tables& tables()
{
    // Built once on the first call, even when several threads arrive together, and only read
    // afterwards, so callers need no lock.
    static const Tables t;
    return t;
}

inline float lookUp (const std::vector<float>& table, float position, int last)
{
    position = std::clamp (position, 0.0f, (float) last);
    // Stopping at last - 1 keeps i + 1 in range: at position == last the fraction is 1 and the
    // result is entry last itself.
    const int i = std::min ((int) position, last - 1);
    const float f = position - (float) i;
    return table[(size_t) i] + (table[(size_t) i + 1] - table[(size_t) i]) * f;
}

inline float compand (float t)
{
    // The straight part is computed directly; the table serves only the cube root. Both meet at
    // epsilon, where kappa * t is 8 and the value is 24 / 116.
    if (t <= (float) epsilon)
        return (float) ((kappa * t + 16.0) / 116.0);
    return lookUp (tables().compand, t * (float) (compandSteps / compandTop), compandSteps);
}

inline float expand (float f)
{
    // The branch is chosen by the cube, so a negative f also takes the straight part and gives a
    // negative value, which the encoding later clamps to 0.
    const float cube = f * f * f;
    return cube <= (float) epsilon ? (116.0f * f - 16.0f) / (float) kappa : cube;
}
} // namespace

void CpuLab::toLab (uint8_t red, uint8_t green, uint8_t blue, float& lightness, float& a, float& b)
{
    const auto& t = tables();
    const float r = t.linear[red], g = t.linear[green], bl = t.linear[blue];
    const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * bl) / (float) whiteX;
    const float y = (0.2126729f * r + 0.7151522f * g + 0.0721750f * bl) / (float) whiteY;
    const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * bl) / (float) whiteZ;
    const float fx = compand (x), fy = compand (y), fz = compand (z);

    const float scale = 255.0f;
    lightness = std::clamp ((116.0f * fy - 16.0f) / (float) rangeL * scale, 0.0f, 255.0f);
    // The offset makes room for negative values: a neutral grey has a* near 0 and gets 88 / 188 *
    // 255, about 119.4.
    a = std::clamp ((500.0f * (fx - fy) + (float) offsetA) / (float) rangeA * scale, 0.0f, 255.0f);
    b = std::clamp ((200.0f * (fy - fz) + (float) offsetB) / (float) rangeB * scale, 0.0f, 255.0f);
}

void CpuLab::toRgb (float lightness, float a, float b, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    const float l = lightness / 255.0f * (float) rangeL;
    const float as = a / 255.0f * (float) rangeA - (float) offsetA;
    const float bs = b / 255.0f * (float) rangeB - (float) offsetB;
    const float fy = (l + 16.0f) / 116.0f;
    const float x = expand (fy + as / 500.0f) * (float) whiteX;
    const float y = expand (fy) * (float) whiteY;
    const float z = expand (fy - bs / 200.0f) * (float) whiteZ;

    const float lr = 3.2404542f * x - 1.5371385f * y - 0.4985314f * z;
    const float lg = -0.9692660f * x + 1.8760108f * y + 0.0415560f * z;
    const float lb = 0.0556434f * x - 0.2040259f * y + 1.0572252f * z;

    const auto& t = tables();
    // lookUp clamps its position, so linear light below 0 becomes level 0 and above 1 becomes 255;
    // adding 0.5 before the cast rounds to the nearest level.
    auto level = [&t] (float v) { return (uint8_t) (lookUp (t.encode, v * (float) encodeSteps, encodeSteps) + 0.5f); };
    red = level (lr);
    green = level (lg);
    blue = level (lb);
}
