#include "hosts/gimp/GimpExchangeFormat.h"

#include <cstring>

namespace quillet::gimp
{
namespace
{
    class Writer
    {
    public:
        void integer (int32_t value)
        {
            const auto v = (uint32_t) value;
            bytes.insert (bytes.end(), { (uint8_t) v, (uint8_t) (v >> 8), (uint8_t) (v >> 16), (uint8_t) (v >> 24) });
        }
        void text (const std::string& value)
        {
            integer ((int32_t) value.size() + 1);
            bytes.insert (bytes.end(), value.begin(), value.end());
            bytes.push_back (0);
        }
        void block (const std::vector<uint8_t>& value)
        {
            integer ((int32_t) value.size());
            bytes.insert (bytes.end(), value.begin(), value.end());
        }
        std::vector<uint8_t> bytes;
    };

    /** Reads forward; every read checks what is left first. */
    class Reader
    {
    public:
        Reader (const uint8_t* d, size_t s) : data (d), size (s) {}

        bool length (size_t& value)
        {
            if (size - position < 4)
                return false;
            const auto* p = data + position;
            const auto raw = (int32_t) ((uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16 | (uint32_t) p[3] << 24);
            position += 4;
            if (raw < 0 || (size_t) raw > size - position)
                return false;
            value = (size_t) raw;
            return true;
        }
        bool text (std::string& value)
        {
            size_t n = 0;
            if (! length (n))
                return false;
            const auto* start = reinterpret_cast<const char*> (data + position);
            value.assign (start, strnlen (start, n));
            position += n;
            return true;
        }
        /** The block's bytes, or false; `declared` is its length field. */
        bool blockOf (size_t& declared, const uint8_t*& start)
        {
            if (! length (declared))
                return false;
            start = data + position;
            position += declared;
            return true;
        }
        size_t left() const { return size - position; }

    private:
        const uint8_t* data;
        size_t size;
        size_t position = 0;
    };

    void putSample (uint8_t* p, uint16_t v)
    {
        p[0] = (uint8_t) v;
        p[1] = (uint8_t) (v >> 8);
    }
    uint16_t getSample (const uint8_t* p) { return (uint16_t) (p[0] | p[1] << 8); }
} // namespace

PixelLayout layoutFor (bool rgb, bool alpha, bool sixteenBit)
{
    if (rgb || (sixteenBit && alpha))
        return { sixteenBit ? 11 : 3, alpha ? 4 : 3 };
    return { sixteenBit ? 10 : 1, alpha ? 2 : 1 };
}

uint16_t toExchangeSample (uint16_t gegl)
{
    return (uint16_t) (((uint32_t) gegl * 32768u + 32767u) / 65535u);
}

uint16_t fromExchangeSample (uint16_t exchange)
{
    if (exchange >= 32768)
        return 65535;
    return (uint16_t) (((uint32_t) exchange * 65535u + 16384u) / 32768u);
}

std::vector<uint8_t> writeRequest (const RequestImage& image, const std::vector<uint8_t>& extraData)
{
    Writer out;
    out.text (hostDocumentName);
    out.integer ((int32_t) extraData.size());
    out.bytes.insert (out.bytes.end(), extraData.begin(), extraData.end());
    out.integer (image.layout.planes - 1); // high plane
    out.integer (0);                       // low plane
    out.integer (0);                       // the drawable's own rectangle
    out.integer (0);
    out.integer (image.width);
    out.integer (image.height);
    out.integer (image.layout.mode);
    out.integer (image.rowBytes);
    const bool hasMask = ! image.mask.empty();
    out.integer (hasMask ? 1 : 0);
    out.integer (0);
    out.integer (0);
    out.integer (hasMask ? image.width : 0);
    out.integer (hasMask ? image.height : 0);
    out.integer (hasMask ? image.width : 0);
    out.block (image.profile);
    out.block (image.pixels);
    out.block (image.mask);
    return std::move (out.bytes);
}

std::optional<Result> readResult (const uint8_t* data, size_t size, const RequestImage& sent, std::string& error)
{
    Reader in (data, size);
    Result result;
    if (! in.text (result.applicationName))
    {
        error = "the application name is cut short";
        return std::nullopt;
    }
    if (! in.text (result.actionData))
    {
        error = "the action data is cut short";
        return std::nullopt;
    }
    size_t declared = 0;
    const uint8_t* pixels = nullptr;
    if (! in.blockOf (declared, pixels))
    {
        error = "the pixel block is cut short";
        return std::nullopt;
    }
    const auto expected = (uint64_t) sent.height * (uint64_t) sent.rowBytes;
    if (declared != expected)
    {
        error = "the pixel block holds " + std::to_string (declared) + " bytes instead of " + std::to_string (expected);
        return std::nullopt;
    }
    result.pixels.assign (pixels, pixels + declared);
    return result;
}

void keepUnselected (std::vector<uint8_t>& result, const std::vector<uint8_t>& original, const std::vector<uint8_t>& mask,
                     size_t bytesPerPixel)
{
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
        putSample (block.data() + 2 * i, toExchangeSample (in[i]));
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
        auto* out = reinterpret_cast<uint16_t*> (samples.data()) + (size_t) y * rowSamples;
        for (size_t i = 0; i < rowSamples; ++i)
        {
            out[i] = fromExchangeSample (getSample (row + 2 * i));
        }
    }
    return samples;
}
} // namespace quillet::gimp
