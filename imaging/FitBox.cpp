#include "imaging/FitBox.h"

#include <algorithm>

namespace quillet::imaging
{
juce::Point<int> fitBox (int w, int h, int boxW, int boxH)
{
    w = std::max (w, 0);
    h = std::max (h, 0);
    boxW = std::max (boxW, 0);
    boxH = std::max (boxH, 0);
    // A picture one pixel wide or high has a zero side here; it keeps the
    // other side's share of the box instead of dividing by it.
    if (w == 0 && h == 0)
        return { 0, 0 };
    if (w == 0)
        return { 0, boxH };
    if (h == 0)
        return { boxW, 0 };
    const long long o = (long long) h * boxW / w;
    if (boxH < o)
        return { (int) ((long long) w * boxH / h), boxH };
    return { boxW, (int) o };
}
} // namespace quillet::imaging
