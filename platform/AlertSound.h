#pragma once

#include <functional>

namespace quillet::platform
{
/** The system alert sound. On the desktop it asks the sound theme's "bell"
    through canberra-gtk-play when that is installed, else it rings the
    terminal bell. A test (or a host that wants its own sound) can put a
    player of its own in its place and see every alert that is played. */
class AlertSound
{
public:
    using Player = std::function<void()>;

    /** Plays the alert sound through the current player. */
    static void play();

    /** Puts a player in place of the system one (an empty one restores the
        system player); returns the one it replaced. Message thread only. */
    static Player setPlayer (Player player);

    /** The system player used when no other is set. */
    static void playSystemSound();
};
} // namespace quillet::platform
