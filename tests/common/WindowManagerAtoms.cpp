#include "tests/common/WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace quillet::test
{
namespace
{
// The tests share one X server and run side by side, so a window another
// test process owns can vanish between JUCE listing it and asking about it.
// Xlib's default handler ends the process on that harmless BadWindow; a
// stand-alone JUCE program installs its own forgiving handler, but JUCE
// leaves it out when it is hosted, as in the tests. Other errors are shown.
int forgiveVanishedWindows (Display*, XErrorEvent* event)
{
    if (event->error_code != BadWindow && event->error_code != BadDrawable)
        std::fprintf (stderr, "X error %d (request %d)\n", (int) event->error_code, (int) event->request_code);
    return 0;
}
} // namespace

void internWindowManagerAtoms()
{
    // JUCE looks these up only if they exist and then uses them unchecked
    // when it makes a window: on a bare X server with no window manager
    // (Xvfb in tests) the first window dies with BadAtom. A window manager
    // creates them; the tests do it themselves.
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    XSetErrorHandler (forgiveVanishedWindows);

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
