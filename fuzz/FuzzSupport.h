#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

class SxImageRgbaBytes;

namespace quillet::fuzz
{
/** The pixel bound the readers get while fuzzing: 4 MiB, so that a hostile
    size is refused at once and the time goes into parsing, not into huge
    zero-filled blocks. */
constexpr int64_t fuzzPixelByteLimit = int64_t (4) << 20;

/** Points XDG_DATA_HOME and XDG_CONFIG_HOME at a private temporary folder (in
    memory when the system has /dev/shm; deleted at exit) so that file readers
    never touch the user's own files and parallel fuzzing jobs never share a
    file. */
void usePrivateFolders();

/** A file in that private folder, for targets that read from files. */
juce::File privateFile (const char* name);

/** Puts the bytes into the file in place (no temporary file and rename, which
    would cost more than the reading that is fuzzed); false when it fails. */
bool writeFile (const juce::File& file, const uint8_t* data, size_t size);

/** Lowers the readers' pixel bound to fuzzPixelByteLimit. */
void useSmallPixelLimit();

/** A small image whose bytes count up, for seeds. */
SxImageRgbaBytes* makeSeedImage (int width, int height);

/** The bytes as text, the way the program reads outside text. */
juce::String textOf (const uint8_t* data, size_t size);
} // namespace quillet::fuzz
