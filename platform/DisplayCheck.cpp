/*
 * Tests the X server named by DISPLAY by connecting and disconnecting at once; an empty name
 * counts as unset.
 */
#include "platform/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace quillet::platform
{
bool canOpenDisplay()
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        return false;

    Display* display = XOpenDisplay (name);
    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}
} // namespace quillet::platform
