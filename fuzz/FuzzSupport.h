#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

class SxImageRgbaBytes;

namespace quillet::fuzz
{
/** Points XDG_DATA_HOME and XDG_CONFIG_HOME at a private temporary folder so
    that file readers never touch the user's own files. */
void usePrivateFolders();

/** A small image whose bytes count up, for seeds. */
SxImageRgbaBytes* makeSeedImage (int width, int height);

/** The bytes as text, the way the program reads outside text. */
juce::String textOf (const uint8_t* data, size_t size);
} // namespace quillet::fuzz
