#include "app/HostExchangeFormat.h"

#include "platform/ReaderLimits.h"

#include <algorithm>
#include <cstring>

namespace quillet::app::hostexchange
{
uint8_t sample16ToByte (uint16_t value)
{
    if (value >= 32768)
        return 255;
    return (uint8_t) (int) ((float) value * (1.0f / 32768.0f) * 255.0f);
}

uint16_t byteToSample16 (uint8_t value)
{
    return (uint16_t) (int) ((double) value / 255.0 * 32768.0);
}

std::optional<HostRequest> readRequest (const uint8_t* data, size_t size, std::string& error)
{
    static_assert (platform::hostexchange::largestPixelBytes == readerlimits::maxPixelBytes,
                   "the plug-ins refuse what the program's readers refuse");
    return platform::hostexchange::readRequest (data, size, readerlimits::pixelByteLimit(), error);
}

HostPixels decodePixels (const HostRequest& request)
{
    const auto& h = request.header;
    HostPixels result;
    result.width = h.width();
    result.height = h.height();
    const int planes = h.planes();
    const int perPixel = bytesPerPixel (h.mode, planes);
    const auto count = (size_t) result.width * (size_t) result.height;
    result.argb.assign (count * 4, 0);
    result.mask.assign (count, 0);

    for (int y = 0; y < result.height; ++y)
    {
        const auto* row = request.pixels.data() + (size_t) y * (size_t) h.rowBytes;
        auto* out = result.argb.data() + (size_t) y * (size_t) result.width * 4;
        auto* maskOut = result.mask.data() + (size_t) y * (size_t) result.width;
        for (int x = 0; x < result.width; ++x, out += 4)
        {
            const auto* p = row + (size_t) x * (size_t) perPixel;
            switch (h.mode)
            {
                case greyMode:
                    out[0] = planes == 2 ? p[1] : 255;
                    out[1] = out[2] = out[3] = p[0];
                    break;
                case grey16Mode:
                    out[0] = 255;
                    out[1] = out[2] = out[3] = sample16ToByte (readSample (p));
                    break;
                case rgbMode:
                    out[0] = planes >= 4 ? p[3] : 255;
                    out[1] = p[0];
                    out[2] = p[1];
                    out[3] = p[2];
                    if (planes == 5)
                        maskOut[x] = p[4];
                    break;
                case rgb16Mode:
                    out[0] = planes >= 4 ? sample16ToByte (readSample (p + 6)) : 255;
                    out[1] = sample16ToByte (readSample (p));
                    out[2] = sample16ToByte (readSample (p + 2));
                    out[3] = sample16ToByte (readSample (p + 4));
                    if (planes == 5)
                        maskOut[x] = sample16ToByte (readSample (p + 8));
                    break;
                default:
                    break;
            }
        }
    }
    result.maskFilled = planes == 5 && (h.mode == rgbMode || h.mode == rgb16Mode);

    if (h.maskFlagSet() && ! request.mask.empty())
    {
        for (int y = 0; y < result.height; ++y)
            std::memcpy (result.mask.data() + (size_t) y * (size_t) result.width,
                         request.mask.data() + (size_t) y * (size_t) h.maskRowBytes, (size_t) result.width);
        result.maskFilled = true;
    }
    // The program's sense: 255 is outside the host's selection.
    if (result.maskFilled)
        for (auto& m : result.mask)
            m = (uint8_t) (255 - m);
    return result;
}

std::vector<uint8_t> encodePixels (const ImageHeader& h, const uint8_t* argb, const uint8_t* programMask)
{
    const int width = h.width(), height = h.height(), planes = h.planes();
    const int perPixel = bytesPerPixel (h.mode, planes);
    std::vector<uint8_t> block ((size_t) std::max (0, height) * (size_t) std::max (0, h.rowBytes), 0);
    if (perPixel == 0 || width < 1 || height < 1 || h.rowBytes < (int64_t) width * perPixel)
        return block;

    for (int y = 0; y < height; ++y)
    {
        auto* row = block.data() + (size_t) y * (size_t) h.rowBytes;
        const auto* in = argb + (size_t) y * (size_t) width * 4;
        for (int x = 0; x < width; ++x, in += 4)
        {
            auto* p = row + (size_t) x * (size_t) perPixel;
            const uint8_t a = in[0], r = in[1], g = in[2], b = in[3];
            const uint8_t hostMask = programMask != nullptr ? (uint8_t) (255 - programMask[(size_t) y * (size_t) width + (size_t) x]) : 255;
            switch (h.mode)
            {
                case greyMode:
                    p[0] = (uint8_t) ((r + g + b) / 3);
                    if (planes == 2)
                        p[1] = a;
                    break;
                case grey16Mode:
                {
                    // Over black: grey has no alpha of its own here.
                    const auto over = [a] (int c) { return a == 255 ? c : c * a / 255; };
                    const int grey = (over (r) + over (g) + over (b)) / 3;
                    // Scaled like every other 16-bit sample, so white stays full scale.
                    writeSample (p, byteToSample16 ((uint8_t) grey));
                    break;
                }
                case rgbMode:
                    p[0] = r;
                    p[1] = g;
                    p[2] = b;
                    if (planes >= 4)
                        p[3] = a;
                    if (planes == 5)
                        p[4] = hostMask;
                    break;
                case rgb16Mode:
                    writeSample (p, byteToSample16 (r));
                    writeSample (p + 2, byteToSample16 (g));
                    writeSample (p + 4, byteToSample16 (b));
                    if (planes >= 4)
                        writeSample (p + 6, byteToSample16 (a));
                    if (planes == 5)
                        writeSample (p + 8, byteToSample16 (hostMask));
                    break;
                default:
                    break;
            }
        }
    }
    return block;
}
} // namespace quillet::app::hostexchange
