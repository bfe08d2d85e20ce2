#pragma once

namespace quillet::platform
{
/** Whether an X display can be opened (DISPLAY set and the server answers).
    Windows cannot be made without one, and the framework does not survive
    trying. */
bool canOpenDisplay();
} // namespace quillet::platform
