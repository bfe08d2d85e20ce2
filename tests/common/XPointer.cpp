/*
 * Drives the X pointer of the test display with synthetic events and reads back the cursor and the
 * key focus. The functions share one lazily opened connection and give up quietly, with a false,
 * zero or invalid result, when there is no display. Those that send an event end in flush(), so
 * the server has handled it before they return.
 */
#include "tests/common/XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace quillet::test::xpointer
{
namespace
{
    /** One connection for the whole test process, opened on first use. */
    Display* display()
    {
        // A failed open is kept too: once this is null, no later call tries again.
        static Display* connection = XOpenDisplay (nullptr);
        return connection;
    }

    void flush()
    {
        // False leaves received events in the connection's queue; True would throw them away.
        if (auto* d = display())
            XSync (d, False);
    }
} // namespace

bool available()
{
    auto* d = display();
    if (d == nullptr)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension (d, &event, &error, &major, &minor) && XFixesQueryExtension (d, &event, &error);
}

void moveTo (int screenX, int screenY)
{
    if (auto* d = display())
    {
        XTestFakeMotionEvent (d, -1, screenX, screenY, CurrentTime);
        flush();
    }
}

void press (int button)
{
    if (auto* d = display())
    {
        XTestFakeButtonEvent (d, (unsigned) button, True, CurrentTime);
        flush();
    }
}

void release (int button)
{
    if (auto* d = display())
    {
        XTestFakeButtonEvent (d, (unsigned) button, False, CurrentTime);
        flush();
    }
}

CursorImage currentCursor()
{
    CursorImage result;
    auto* d = display();
    if (d == nullptr)
        return result;
    if (auto* image = XFixesGetCursorImage (d))
    {
        result.valid = true;
        result.width = image->width;
        result.height = image->height;
        result.hotX = image->xhot;
        result.hotY = image->yhot;
        // The image is a single allocation, so one XFree releases its pixels as well.
        XFree (image);
    }
    return result;
}
unsigned long focusWindow()
{
    auto* d = display();
    if (d == nullptr)
        return 0;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus (d, &focused, &revert);
    return (unsigned long) focused;
}

bool requestClose (unsigned long window)
{
    auto* d = display();
    if (d == nullptr)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask X hands the message to the client that created the window, whatever
    // events that client selected.
    const bool sent = XSendEvent (d, window, False, NoEventMask, &event) != 0;
    flush();
    return sent;
}
} // namespace quillet::test::xpointer
