#pragma once

/** The real X pointer of the test's display, moved and pressed through the
    XTEST extension, and the cursor X shows, read back through XFixes. Each
    call flushes to the server; the caller then lets the program's message
    loop run so that the events arrive. */
namespace quillet::test::xpointer
{
/** Whether the display and both extensions are there. */
bool available();
void moveTo (int screenX, int screenY);
void press (int button = 1);
void release (int button = 1);

struct CursorImage
{
    bool valid = false;
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
};
CursorImage currentCursor();

/** The window X gives the keys to (1 for "the one under the pointer",
    0 without a display), for messages when a focus check fails. */
unsigned long focusWindow();

/** Asks a top-level window to close as a window manager's close button
    does (WM_DELETE_WINDOW); false without a display. */
bool requestClose (unsigned long window);
} // namespace quillet::test::xpointer
