#pragma once

#include "platform/DecodedImage.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quillet::platform::jxlReader
{
/** Whether the leading bytes are those of a JPEG XL file (bare code stream or
    the boxed container). */
bool hasSignature (const uint8_t* head, size_t length);

/** Decodes the file's picture, already turned upright, with its colour
    profile. `sizeAllowed` sees the declared size before any pixel memory is
    taken; its failure is returned as it is. */
juce::Result decode (const juce::File& file, DecodedImage& image,
                     const std::function<juce::Result (int64_t width, int64_t height)>& sizeAllowed);
} // namespace quillet::platform::jxlReader
