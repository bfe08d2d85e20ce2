/*
 * Turns a drawable's samples into the request bytes Quillet Art reads, and its result bytes back
 * into GEGL samples. One PixelLayout from layoutFor fixes mode, planes and sample size, and
 * packing and unpacking must use the same one or the sizes no longer agree. On the way out the
 * packed block goes through writeRequest; on the way back readResult checks the block's length,
 * unpackPixels indexes it without further checks, and keepUnselected restores what lay outside the
 * selection. The functions share no state.
 */
#include "hosts/gimp/GimpExchangeFormat.h"

#include <cstring>

namespace quillet::gimp
{
namespace hx = platform::hostexchange;

PixelLayout layoutFor (bool rgb, bool alpha, bool sixteenBit)
{
    if (rgb || (sixteenBit && alpha))
        return { sixteenBit ? hx::rgb16Mode : hx::rgbMode, alpha ? 4 : 3 };
    return { sixteenBit ? hx::grey16Mode : hx::greyMode, alpha ? 2 : 1 };
}

uint16_t toExchangeSample (uint16_t gegl)
{
    // Adding just under half the divisor rounds to nearest, and the largest sum, 65535 * 32768 +
    // 32767, still fits in 32 bits. Neighbours can share an output: 1 and 2 both become 1.
    return (uint16_t) (((uint32_t) gegl * 32768u + 32767u) / 65535u);
}

uint16_t fromExchangeSample (uint16_t exchange)
{
    // Without the clamp 32769 would scale to 65537 and wrap to 1 in the 16-bit cast.
    if (exchange >= 32768)
        return 65535;
    return (uint16_t) (((uint32_t) exchange * 65535u + 16384u) / 32768u);
}

std::vector<uint8_t> writeRequest (const RequestImage& image, const std::vector<uint8_t>& extraData)
{
    hx::HostRequest request;
    request.head = { hostDocumentName, (int32_t) extraData.size() };
    request.extraData = extraData;
    // The drawable's own rectangle, all planes from 0.
    auto& h = request.header;
    h.highPlane = image.layout.planes - 1;
    h.right = image.width;
    h.bottom = image.height;
    h.mode = image.layout.mode;
    h.rowBytes = image.rowBytes;
    if (! image.mask.empty())
    {
        h.hasMask = 1;
        h.maskRight = image.width;
        h.maskBottom = image.height;
        h.maskRowBytes = image.width;
    }
    request.profile = image.profile;
    request.pixels = image.pixels;
    request.mask = image.mask;
    return hx::writeRequest (request);
}

std::optional<Result> readResult (const uint8_t* data, size_t size, const RequestImage& sent, std::string& error)
{
    auto result = hx::readResult (data, size, error);
    if (! result.has_value())
        return std::nullopt;
    // Both factors are widened before multiplying, so the product cannot overflow int. 50 rows of
    // 300 bytes need exactly 15000.
    const auto expected = (uint64_t) sent.height * (uint64_t) sent.rowBytes;
    if (result->pixels.size() != expected)
    {
        error = "the pixel block holds " + std::to_string (result->pixels.size()) + " bytes instead of " + std::to_string (expected);
        return std::nullopt;
    }
    return result;
}

void keepUnselected (std::vector<uint8_t>& result, const std::vector<uint8_t>& original, const std::vector<uint8_t>& mask,
                     size_t bytesPerPixel)
{
    // An empty mask fails this test against a non-empty result, so a picture sent without a
    // selection keeps the whole result.
    if (result.size() != original.size() || mask.size() * bytesPerPixel != result.size())
        return;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == 0)
            std::memcpy (result.data() + i * bytesPerPixel, original.data() + i * bytesPerPixel, bytesPerPixel);
}

std::vector<uint8_t> packPixels (const void* samples, int width, int height, const PixelLayout& layout)
{
    const auto count = (size_t) width * (size_t) height * (size_t) layout.samplesPerPixel();
    std::vector<uint8_t> block (count * (size_t) layout.bytesPerSample());
    if (! layout.sixteenBit())
    {
        std::memcpy (block.data(), samples, count);
        return block;
    }
    const auto* in = static_cast<const uint16_t*> (samples);
    for (size_t i = 0; i < count; ++i)
        hx::writeSample (block.data() + 2 * i, toExchangeSample (in[i]));
    return block;
}

std::vector<uint8_t> unpackPixels (const uint8_t* block, int rowBytes, int width, int height, const PixelLayout& layout)
{
    const auto rowSamples = (size_t) width * (size_t) layout.samplesPerPixel();
    std::vector<uint8_t> samples (rowSamples * (size_t) height * (size_t) layout.bytesPerSample());
    for (int y = 0; y < height; ++y)
    {
        const auto* row = block + (size_t) y * (size_t) rowBytes;
        if (! layout.sixteenBit())
        {
            std::memcpy (samples.data() + (size_t) y * rowSamples, row, rowSamples);
            continue;
        }
        // This pointer counts samples, not bytes, so the row offset takes no factor of two.
        auto* out = reinterpret_cast<uint16_t*> (samples.data()) + (size_t) y * rowSamples;
        for (size_t i = 0; i < rowSamples; ++i)
        {
            out[i] = fromExchangeSample (hx::readSample (row + 2 * i));
        }
    }
    return samples;
}
} // namespace quillet::gimp
