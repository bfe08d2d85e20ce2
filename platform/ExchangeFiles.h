#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** Files that another program (a host editor's plug-in) leaves for this one
    in a shared folder. Nothing here follows a symbolic link: a folder or
    file that is one, belongs to someone else, or (for the folder) can be
    written by anybody else is refused, so a file planted by another user
    can neither be read as a request nor make a write land elsewhere. */
namespace quillet::platform::exchange
{
/** The folder exists, is a real folder (not a link), is this user's and
    nobody else may write into it. Otherwise false and why. */
bool isPrivateFolder (const std::string& folder, std::string& why);

/** Opens an existing file for reading and writing (never creating it) and
    checks it on the descriptor: a regular file of this user's. */
bool canOpenForReadWrite (const std::string& path, std::string& why);

/** The whole file, opened and checked as above; false when it cannot be,
    or when it is larger than maxBytes. */
bool readFile (const std::string& path, int64_t maxBytes, std::vector<uint8_t>& bytes, std::string& why);

/** Writes the bytes to a new private (0600) sibling, flushes it to disk and
    renames it over the path, so that the path holds either its old content
    or all of the new. A folder in the path's place, or any failed step,
    leaves the path alone: false and why. */
bool writeFileAtomically (const std::string& path, const uint8_t* data, size_t size, std::string& why);

/** Removes the file (not a folder); true when it is gone. */
bool removeFile (const std::string& path);
} // namespace quillet::platform::exchange
