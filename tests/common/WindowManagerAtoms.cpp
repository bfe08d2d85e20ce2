#include "tests/common/WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <initializer_list>

namespace quillet::test
{
void internWindowManagerAtoms()
{
    // JUCE looks these up only if they exist and then uses them unchecked
    // when it makes a window: on a bare X server with no window manager
    // (Xvfb in tests) the first window dies with BadAtom. A window manager
    // creates them; the tests do it themselves.
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" })
        XInternAtom (display, name, False);

    // Stay connected: a server whose last client leaves resets, and its
    // atoms go with it.
    static Display* const keptOpen = display;
    (void) keptOpen;
}
} // namespace quillet::test
