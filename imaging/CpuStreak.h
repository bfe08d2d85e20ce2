#pragma once

#include "imaging/CpuKernel.h"

#include <vector>

class SxImageRgbaBytes;

/** The motion-blur streak of the stroke passes on the CPU, sample for sample
    as the shader takes it: two passes, each averaging linearly filtered
    samples at most one pixel apart along the line through the pixel
    (half weights at the ends) over half the streak's length, each pass
    stored in 8 bits. Every pixel's samples lie at the same offsets from it,
    so a pass is one fixed kernel of linear samples. */
namespace CpuStreak
{
/** The kernel of one pass of a streak of length pixels at angle (radians,
    counter-clockwise with rows running down); the weights sum to 1. */
std::vector<CpuLinearSample> passSamples (float length, double angle);

/** From this pass length on (pixels, half the streak) a streak is drawn
    by runningStreak: per-sample work would cost more than the few tenths
    of a level it differs by. Previews (at most 1501 pixels on the longer side, streaks
    of at most 37) stay below it: there the strokes' detail sharpening
    magnifies those tenths past the look's bound. */
constexpr float longPass = 20.0f;

/** The two passes as running boxes along the streak's direction (sheared
    rows), whose cost does not grow with the length: the same spread along
    the line, the samples between pixels interpolated once on the way into
    the sheared rows and once on the way back. */
void runningStreak (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, float passLength, double angle);

/** result takes source's size; result must not be source. */
void streak (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, float length, double angle);
} // namespace CpuStreak
