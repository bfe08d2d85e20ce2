#include "fuzz/FuzzSupport.h"

#include "imaging/SxImageRgbaBytes.h"
#include "platform/ReaderLimits.h"
#include "presets/Utf8Text.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace quillet::fuzz
{
namespace
{
    juce::File& privateRoot()
    {
        static juce::File root;
        return root;
    }
}

void usePrivateFolders()
{
    auto& root = privateRoot();
    if (root != juce::File())
        return;
    // In memory when the system offers it: rewriting a file on every input
    // costs a disk flush on ext4 (which commits a file truncated and written
    // again when it is closed), and that would outweigh the reading fuzzed.
    const juce::File memoryFolder ("/dev/shm");
    root = memoryFolder.isDirectory() && memoryFolder.hasWriteAccess()
               ? memoryFolder.getChildFile ("quillet-fuzz-" + juce::String (::getpid()) + "-"
                                            + juce::String::toHexString (juce::Random().nextInt64()))
               : juce::File::createTempFile ("quillet-fuzz");
    root.createDirectory();
    std::atexit ([] { privateRoot().deleteRecursively(); });
    ::setenv ("XDG_DATA_HOME", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
}

juce::File privateFile (const char* name)
{
    usePrivateFolders();
    return privateRoot().getChildFile (name);
}

bool writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    std::FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    if (out == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite (data, 1, size, out) == size;
    // fclose is evaluated first, so the file is closed even after a short write, and an error
    // while flushing counts as failure.
    return std::fclose (out) == 0 && written;
}

void useSmallPixelLimit()
{
    quillet::readerlimits::setPixelByteLimitForTesting (fuzzPixelByteLimit);
}

SxImageRgbaBytes* makeSeedImage (int width, int height)
{
    auto* image = new SxImageRgbaBytes (width, height);
    // The cast wraps at 256: byte 19 is 254, byte 20 is 267 - 256 = 11.
    for (size_t i = 0; i < image->byteCount(); ++i)
        image->data[i] = (uint8_t) (i * 13 + 7);
    return image;
}

juce::String textOf (const uint8_t* data, size_t size)
{
    return Utf8Text::fromBytes (reinterpret_cast<const char*> (data), size);
}
} // namespace quillet::fuzz
