// The result Quillet Art leaves for the GIMP plug-in: read against a request of
// a size and layout taken from the input's first bytes, and when accepted,
// turned into GEGL's samples as the plug-in does.
#include "hosts/gimp/GimpExchangeFormat.h"

#include <cstring>

namespace qg = quillet::gimp;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const qg::PixelLayout layouts[] = { { 3, 3 }, { 3, 4 }, { 1, 1 }, { 1, 2 }, { 11, 3 }, { 11, 4 }, { 10, 1 } };
    qg::RequestImage sent;
    sent.width = 1 + data[0] % 16;
    sent.height = 1 + data[1] % 16;
    sent.layout = layouts[data[2] % 7];
    sent.rowBytes = sent.width * sent.layout.bytesPerPixel();
    sent.pixels.assign ((size_t) sent.rowBytes * (size_t) sent.height, 7);
    if (data[2] & 0x80)
        sent.mask.assign ((size_t) sent.width * (size_t) sent.height, 0);
    std::string error;
    const auto result = qg::readResult (data + 3, size - 3, sent, error);
    if (! result.has_value())
        return 0;
    auto samples = qg::unpackPixels (result->pixels.data(), sent.rowBytes, sent.width, sent.height, sent.layout);
    qg::keepUnselected (samples, sent.pixels, sent.mask, (size_t) sent.layout.bytesPerPixel());
    return 0;
}
