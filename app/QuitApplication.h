#pragma once

namespace quillet::app
{
/** Ends the application's message loop from anywhere on the message thread.
    The framework's quit only takes effect once the loop wakes for another
    event, and once quitting it accepts no new messages; in a session with
    no window events left (a host session that just applied) the loop could
    sleep on for ever. This also wakes the loop until it has gone. */
void quitApplication();
} // namespace quillet::app
