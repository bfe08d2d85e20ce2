#pragma once

#include <optional>
#include <string>

/** Which programs started or run beside this one, named by the file name of
    their executable (what stands for an application's identifier here). */
namespace quillet::platform::processes
{
/** The file name of the parent process's executable; nothing when it cannot
    be read. */
std::optional<std::string> parentExecutableName();

/** Whether a process of this user runs an executable of exactly that file name. */
bool isUserProgramRunning (const std::string& executableName);
} // namespace quillet::platform::processes
