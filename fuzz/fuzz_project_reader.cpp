/*
 * Reads each input as a project from memory and traps when the result contradicts itself, which
 * the fuzzer records as a crash. Validity, an empty error text and a present photo must go
 * together, and the photo must not be empty.
 */
#include "fuzz/FuzzSupport.h"
#include "imaging/SxImageRgbaBytes.h"
#include "presets/ProjectFile.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::usePrivateFolders();
    quillet::fuzz::useSmallPixelLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    const auto content = ProjectFile::read (in);
    // A project is either refused with a reason or carries a photo.
    if (content.isValid() == content.error.isNotEmpty() || (content.photo != nullptr) != content.isValid())
        __builtin_trap();
    if (content.photo != nullptr && content.photo->isEmpty())
        __builtin_trap();
    return 0;
}
