/*
 * Feeds each input to the image stream reader and, when an image comes back, reads its last pixel
 * to check the size against the buffer.
 */
#include "fuzz/FuzzSupport.h"
#include "imaging/SxImageRgbaBytes.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::useSmallPixelLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    std::unique_ptr<SxImageRgbaBytes> image (SxImageRgbaBytes::createFromStream (in));
    if (image != nullptr)
        image->getPixel (image->width - 1, image->height - 1);
    return 0;
}
