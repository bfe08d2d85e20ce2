#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace quillet::installer
{
/** A file built into the program (see installer/EmbedFiles.cmake). */
struct EmbeddedFile
{
    const unsigned char* data = nullptr;
    size_t size = 0;
};

/** The built-in file of that name; empty when there is none. */
EmbeddedFile embeddedFile (const char* name);

/** A built-in image by file name ("BlueButton.png"); invalid when missing. */
juce::Image embeddedImage (const char* name);
} // namespace quillet::installer
