#include "fuzz/FuzzSupport.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/JuceBase64.h"
#include "presets/SxPropertySet.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::useSmallPixelLimit();
    return 0;
}

// The first byte chooses how the rest is presented: as the compressed blob
// itself (encoded here, so zlib and the header are reached), or as the raw
// "_data" text (the base-64 reader), in the compressed or the plain form.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t mode = data[0];
    const bool plain = (mode & 2) != 0;
    SxPropertySet set;
    if (plain)
    {
        set.setInt ("f_width", (int8_t) data[1]);
        set.setInt ("f_height", (int8_t) data[2]);
    }
    data += 3;
    size -= 3;
    set.setText ("f_data", (mode & 1) != 0 ? quillet::fuzz::textOf (data, size) : JuceBase64::encode (data, size));

    std::unique_ptr<SxImageRgbaBytes> image (SxImageRgbaBytes::createFromProperties (set, "f", plain));
    std::unique_ptr<SxImageAlphaByte> mask (SxImageAlphaByte::createFromProperties (set, "f", plain));
    if (image != nullptr)
        image->getPixel (image->width - 1, image->height - 1);
    if (mask != nullptr && mask->data != nullptr)
        (void) mask->data[mask->byteCount() - 1];
    return 0;
}
