/*
 * Turns display measurements into window sizes with plain arithmetic, keeping no state between
 * calls.
 */
#include "app/InitialContentSize.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillet::app
{
ContentSize initialContentSize (int totalUserAreaWidth)
{
    const int share = (int) (totalUserAreaWidth * 0.3);
    ContentSize size;
    size.width = share < 1025 ? 1024 : juce::jmin (share, 1920);
    // The height follows the share before its cap: a total of 7680 gives share 2304, so 1920 wide
    // but 1497 high.
    size.height = (int) (share * 0.65);
    if (size.height < 602)
        size.height = 601;
    return size;
}

ContentSize largeScreenWindowSize (int workAreaWidth, int workAreaHeight)
{
    if (workAreaWidth <= 1.5 * 1024 || workAreaHeight <= 1.5 * 660)
        return {};
    return { (int) (workAreaWidth * 0.8), (int) (workAreaHeight * 0.8) };
}

int totalUserAreaWidth (const juce::Displays& displays)
{
    return displays.getTotalBounds (true).getWidth();
}
} // namespace quillet::app
