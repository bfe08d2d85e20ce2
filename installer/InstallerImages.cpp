/*
 * Decodes built-in files into images through JUCE's cache, giving an invalid image when there is
 * no data.
 */
#include "installer/InstallerImages.h"

namespace quillet::installer
{
juce::Image embeddedImage (const char* name)
{
    const auto file = embeddedFile (name);
    if (file.data == nullptr || file.size == 0)
        return {};
    return juce::ImageCache::getFromMemory (file.data, (int) file.size);
}
} // namespace quillet::installer
