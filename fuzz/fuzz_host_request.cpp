// The request a host plug-in leaves in the shared folder: read, and when it
// is accepted, converted and written back as Apply would.
#include "FuzzSupport.h"
#include "app/HostExchangeFormat.h"

namespace hx = quillet::app::hostexchange;

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::useSmallPixelLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::string error;
    (void) hx::readRequestHead (data, size, error);
    const auto request = hx::readRequest (data, size, error);
    if (! request.has_value())
        return 0;
    const auto pixels = hx::decodePixels (*request);
    const auto block = hx::encodePixels (request->header, pixels.argb.data(), pixels.maskFilled ? pixels.mask.data() : nullptr);
    const auto result = hx::writeResult ({ "Quillet Art", "<plist/>", block });
    (void) hx::readResult (result.data(), result.size(), error);
    return 0;
}
