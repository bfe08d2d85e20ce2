#include "fuzz/FuzzSupport.h"

#include "imaging/SxImageRgbaBytes.h"
#include "presets/Utf8Text.h"

#include <cstdlib>

namespace quillet::fuzz
{
void usePrivateFolders()
{
    static juce::File root;
    if (root != juce::File())
        return;
    root = juce::File::createTempFile ("quillet-fuzz");
    root.createDirectory();
    ::setenv ("XDG_DATA_HOME", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
}

SxImageRgbaBytes* makeSeedImage (int width, int height)
{
    auto* image = new SxImageRgbaBytes (width, height);
    for (size_t i = 0; i < image->byteCount(); ++i)
        image->data[i] = (uint8_t) (i * 13 + 7);
    return image;
}

juce::String textOf (const uint8_t* data, size_t size)
{
    return Utf8Text::fromBytes (reinterpret_cast<const char*> (data), size);
}
} // namespace quillet::fuzz
