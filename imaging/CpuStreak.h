#pragma once

class SxImageRgbaBytes;

/** The motion-blur streak of the stroke passes on the CPU: the image
    averaged along the straight line through each pixel at angle (radians,
    counter-clockwise with rows running down), over length pixels, tapering
    linearly towards both ends, as two running boxes of half the length do.
    The image is sheared so that the lines become rows (or columns, for
    steep angles), the rows are filtered with running sums, whose cost does
    not grow with the length, and the result is sheared back. */
namespace CpuStreak
{
/** result takes source's size; result must not be source. */
void streak (const SxImageRgbaBytes& source, SxImageRgbaBytes& result, float length, double angle);

/** The spread (variance, pixels squared along the line) of one of the two
    boxes the shader streak is made of, for a streak of length pixels. */
double passVariance (float length);
} // namespace CpuStreak
