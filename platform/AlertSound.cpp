/*
 * Plays an alert through a replaceable player, falling back from the desktop bell program to the
 * terminal bell character.
 */
#include "platform/AlertSound.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace quillet::platform
{
namespace
{
AlertSound::Player& currentPlayer()
{
    // Built on first use, so a call during static initialisation still finds a constructed, empty
    // player.
    static AlertSound::Player player;
    return player;
}

bool startSoundThemeBell()
{
    // Looked up once per process; installing the program later has no effect until a restart.
    static const bool available = juce::File::createFileWithoutCheckingPath ("/usr/bin/canberra-gtk-play").existsAsFile();

    if (! available)
        return false;

    // An argument vector, no shell; the child is reaped on a detached thread
    // so that no zombie is left behind.
    char program[] = "/usr/bin/canberra-gtk-play";
    char soundId[] = "--id=bell";
    char* argv[] = { program, soundId, nullptr };
    pid_t pid = 0;

    // Zero means started; failure comes back as an error number.
    if (posix_spawn (&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;

    std::thread ([pid] { int status = 0; waitpid (pid, &status, 0); }).detach();
    return true;
}
} // namespace

void AlertSound::play()
{
    if (auto& player = currentPlayer())
        player();
    else
        playSystemSound();
}

AlertSound::Player AlertSound::setPlayer (Player player)
{
    auto previous = std::move (currentPlayer());
    // Must follow the move at once, since a moved-from std::function has an unspecified value.
    currentPlayer() = std::move (player);
    return previous;
}

void AlertSound::playSystemSound()
{
    if (! startSoundThemeBell())
        std::cout << "\a" << std::flush;
}
} // namespace quillet::platform
