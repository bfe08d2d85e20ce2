#include "fuzz/FuzzSupport.h"
#include "imaging/SxImageRgbaBytes.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::usePrivateFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = SxImageRgbaBytes::rawFileLocation ("fuzz.tmp");
    if (! file.replaceWithData (data, size))
        return 0;
    SxImageRgbaBytes image;
    if (image.loadRawFile ("fuzz.tmp", true))
        image.getPixel (image.width - 1, image.height - 1);
    return 0;
}
