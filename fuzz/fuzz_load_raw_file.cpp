/*
 * Writes each input to one raw file, loads it through the image reader and touches the last pixel
 * of the result.
 */
#include "fuzz/FuzzSupport.h"
#include "imaging/SxImageRgbaBytes.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::usePrivateFolders();
    quillet::fuzz::useSmallPixelLimit();
    // Needed before the first input, because writeFile opens the file directly and creates no
    // folders.
    SxImageRgbaBytes::rawFileLocation ("fuzz.tmp").getParentDirectory().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = SxImageRgbaBytes::rawFileLocation ("fuzz.tmp");
    if (! quillet::fuzz::writeFile (file, data, size))
        return 0;
    SxImageRgbaBytes image;
    if (image.loadRawFile ("fuzz.tmp", true))
        image.getPixel (image.width - 1, image.height - 1);
    return 0;
}
