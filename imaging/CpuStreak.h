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

/** result takes source's size; result must not be source. */
void streak (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, float length, double angle);
} // namespace CpuStreak
