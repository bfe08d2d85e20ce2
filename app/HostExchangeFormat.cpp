/*
 * Turns the bytes of a host's request into checked structures and working pixels, and finished
 * pixels back into the bytes the host expects. Reading goes through a Cursor that refuses to pass
 * the end of its range; writing appends to a Writer that produces the same little-endian integers
 * and length-prefixed blocks. readRequest does the validation that decodePixels relies on, so
 * decoding must follow a successful read. encodePixels takes the request's header again, which
 * keeps the result in the same row distance, mode and planes.
 */
#include "app/HostExchangeFormat.h"

#include "platform/ReaderLimits.h"

#include <algorithm>
#include <cstring>

namespace quillet::app::hostexchange
{
namespace
{
/** Reads forward through a byte range; every read checks what is left. */
class Cursor
{
public:
    // The bytes are borrowed and must outlive the cursor. position never exceeds size, so size -
    // position cannot wrap below zero in the checks.
    Cursor (const uint8_t* d, size_t s) : data (d), size (s) {}

    bool readInt (int32_t& value)
    {
        if (size - position < 4)
            return false;
        const auto* p = data + position;
        // Assembled lowest byte first, so neither the machine's byte order nor the alignment of p
        // matters: 00 01 00 00 reads as 256.
        value = (int32_t) ((uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24));
        position += 4;
        return true;
    }

    /** A 32-bit field of which only the low 16 bits count. */
    bool readShort (int32_t& value)
    {
        if (! readInt (value))
            return false;
        // The cast to int16_t brings the sign back: a field of 0x0000FFFF becomes -1. The cursor
        // has still moved four bytes.
        value = (int16_t) (uint16_t) (value & 0xffff);
        return true;
    }

    /** A length that must not be negative nor exceed what is left. */
    bool readLength (size_t& length)
    {
        int32_t declared = 0;
        // Compared with what remains after the length field itself: with 10 bytes left before the
        // call, a declared 6 passes and 7 fails.
        if (! readInt (declared) || declared < 0 || (size_t) declared > size - position)
            return false;
        length = (size_t) declared;
        return true;
    }

    // The text ends at the first zero byte, yet the cursor moves over the full declared length. A
    // length of 6 holding "abc", a zero and two more bytes gives "abc" and still lands on the next
    // field.
    bool readText (std::string& text)
    {
        size_t length = 0;
        if (! readLength (length))
            return false;
        const auto* start = reinterpret_cast<const char*> (data + position);
        text.assign (start, strnlen (start, length));
        position += length;
        return true;
    }

    bool readBlock (std::vector<uint8_t>& block)
    {
        size_t length = 0;
        if (! readLength (length))
            return false;
        block.assign (data + position, data + position + length);
        position += length;
        return true;
    }

    bool skip (size_t length)
    {
        // Compared with the remainder, because position + length could wrap around for a huge
        // length.
        if (length > size - position)
            return false;
        position += length;
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

class Writer
{
public:
    void writeInt (int32_t value)
    {
        const auto v = (uint32_t) value;
        bytes.insert (bytes.end(), { (uint8_t) v, (uint8_t) (v >> 8), (uint8_t) (v >> 16), (uint8_t) (v >> 24) });
    }
    void writeText (const std::string& text)
    {
        // The count includes the closing zero: "PS" writes 3, and an empty text writes 1 and a
        // single zero byte.
        writeInt ((int32_t) text.size() + 1);
        bytes.insert (bytes.end(), text.begin(), text.end());
        bytes.push_back (0);
    }
    void writeBlock (const std::vector<uint8_t>& block)
    {
        writeInt ((int32_t) block.size());
        bytes.insert (bytes.end(), block.begin(), block.end());
    }
    std::vector<uint8_t> bytes;
};

// Hands the extra data length on unchecked; readRequest is what rejects a negative or overlong
// one.
bool readHead (Cursor& in, RequestHead& head, std::string& error)
{
    if (! in.readText (head.documentName))
    {
        error = "the document name is cut short";
        return false;
    }
    if (! in.readInt (head.extraDataLength))
    {
        error = "the extra data length is missing";
        return false;
    }
    return true;
}

/** A block of `rows` rows `distance` apart, each `rowLength` long, fits. */
bool blockHoldsRows (size_t blockSize, int rows, int64_t distance, int64_t rowLength)
{
    // The last row needs no padding after it: 3 rows 16 apart and 12 long need 2 * 16 + 12 = 44
    // bytes, not 48.
    const auto needed = (int64_t) (rows - 1) * distance + rowLength;
    return (int64_t) blockSize >= needed;
}

uint16_t readSample (const uint8_t* p) { return (uint16_t) (p[0] | (p[1] << 8)); }
void writeSample (uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t) v;
    p[1] = (uint8_t) (v >> 8);
}
} // namespace

uint8_t sample16ToByte (uint16_t value)
{
    // Without the clamp, 65535 would scale to 509 and wrap to 253 in a byte. Below full scale the
    // fraction is cut: 16384 gives 127.5 and so 127.
    if (value >= 32768)
        return 255;
    return (uint8_t) (int) ((float) value * (1.0f / 32768.0f) * 255.0f);
}

uint16_t byteToSample16 (uint8_t value)
{
    // 255 lands exactly on 32768, which still fits an unsigned 16-bit value; 128 gives 16448.25
    // and so 16448.
    return (uint16_t) (int) ((double) value / 255.0 * 32768.0);
}

// Answers 0 for a combination that is not handled; readRequest and encodePixels both test for it.
// rgb16Mode with 5 planes takes 10 bytes, while grey16Mode takes two whatever the plane count.
int bytesPerPixel (int32_t mode, int planes)
{
    switch (mode)
    {
        case greyMode: return planes == 1 || planes == 2 ? planes : 0;
        case grey16Mode: return planes >= 1 ? 2 : 0;
        case rgbMode: return planes >= 3 && planes <= 5 ? planes : 0;
        case rgb16Mode: return planes >= 3 && planes <= 5 ? planes * 2 : 0;
        default: return 0;
    }
}

std::optional<RequestHead> readRequestHead (const uint8_t* data, size_t size, std::string& error)
{
    Cursor in (data, size);
    RequestHead head;
    if (! readHead (in, head, error))
        return std::nullopt;
    return head;
}

std::optional<HostRequest> readRequest (const uint8_t* data, size_t size, std::string& error)
{
    Cursor in (data, size);
    HostRequest request;
    if (! readHead (in, request.head, error))
        return std::nullopt;
    const auto extra = request.head.extraDataLength;
    // The extra data lies between the head and the image header, so it must be stepped over for
    // the fields below to line up. Its bytes are not stored in the request.
    if (extra < 0 || ! in.skip ((size_t) extra))
    {
        error = "the extra data is longer than the file";
        return std::nullopt;
    }
    auto& h = request.header;
    // The order of this chain is the order in the file. Short fields occupy four bytes too, so the
    // 14 fields take 56 bytes.
    const bool fields = in.readShort (h.highPlane) && in.readShort (h.lowPlane) && in.readShort (h.left)
                        && in.readShort (h.top) && in.readShort (h.right) && in.readShort (h.bottom)
                        && in.readShort (h.mode) && in.readInt (h.rowBytes) && in.readInt (h.hasMask)
                        && in.readShort (h.maskLeft) && in.readShort (h.maskTop) && in.readShort (h.maskRight)
                        && in.readShort (h.maskBottom) && in.readInt (h.maskRowBytes);
    if (! fields)
    {
        error = "the image header is cut short";
        return std::nullopt;
    }
    // The blocks carry a length but no tag, so only their order tells them apart. An absent
    // profile or mask still needs its length of 0.
    if (! in.readBlock (request.profile) || ! in.readBlock (request.pixels) || ! in.readBlock (request.mask))
    {
        error = "a block is longer than the file";
        return std::nullopt;
    }

    const int width = h.width(), height = h.height(), planes = h.planes();
    // Must come before the size arithmetic below, which assumes positive values: blockHoldsRows
    // counts rows - 1, and decodePixels casts the dimensions to size_t.
    if (width < 1 || height < 1 || planes < 1)
    {
        error = "the image has no pixels or no planes";
        return std::nullopt;
    }
    // Four bytes per pixel is what decodePixels allocates for argb, whatever the host's depth. The
    // product is 64-bit because 30000 x 30000 x 4 is 3,600,000,000, beyond a 32-bit int.
    if ((int64_t) width * height * 4 > readerlimits::pixelByteLimit())
    {
        error = "the image is larger than the program can hold";
        return std::nullopt;
    }
    const int perPixel = bytesPerPixel (h.mode, planes);
    if (perPixel == 0)
    {
        error = "image mode " + std::to_string (h.mode) + " with " + std::to_string (planes) + " planes is not understood";
        return std::nullopt;
    }
    const auto rowLength = (int64_t) width * perPixel;
    // The answer is height x row bytes long: a row distance beyond the whole
    // block would make it far larger than anything the host sent.
    if (h.rowBytes < rowLength || h.rowBytes > (int64_t) request.pixels.size()
        || ! blockHoldsRows (request.pixels.size(), height, h.rowBytes, rowLength))
    {
        error = "the pixel rows are shorter than the image";
        return std::nullopt;
    }
    // decodePixels uses the mask under the same condition, so the two tests must stay alike or its
    // copy would run over unchecked rows. A mask holds one byte per pixel, hence width as the row
    // length.
    if (h.maskFlagSet() && ! request.mask.empty()
        && (h.maskRowBytes < width || ! blockHoldsRows (request.mask.size(), height, h.maskRowBytes, width)))
    {
        error = "the mask rows are shorter than the image";
        return std::nullopt;
    }
    return request;
}

std::vector<uint8_t> writeRequest (const HostRequest& request)
{
    Writer out;
    out.writeText (request.head.documentName);
    out.writeInt (request.head.extraDataLength);
    if (request.head.extraDataLength > 0)
    {
        auto extra = request.extraData;
        // Makes the bytes agree with the length already written: for a declared 5, three bytes
        // gain two zeros and eight are cut to five. Otherwise a reader would look for the header
        // in the wrong place.
        extra.resize ((size_t) request.head.extraDataLength);
        out.bytes.insert (out.bytes.end(), extra.begin(), extra.end());
    }
    const auto& h = request.header;
    for (auto value : { h.highPlane, h.lowPlane, h.left, h.top, h.right, h.bottom, h.mode, h.rowBytes, h.hasMask,
                        h.maskLeft, h.maskTop, h.maskRight, h.maskBottom, h.maskRowBytes })
        out.writeInt (value);
    out.writeBlock (request.profile);
    out.writeBlock (request.pixels);
    out.writeBlock (request.mask);
    // bytes is a member of a local object, not a local itself, so without std::move the whole
    // vector would be copied.
    return std::move (out.bytes);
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
    // Stays zero when the host sent no mask, which in the program's sense means nothing lies
    // outside the selection.
    result.mask.assign (count, 0);

    for (int y = 0; y < result.height; ++y)
    {
        // Rows start rowBytes apart in the host's block but lie packed in argb: with 100 pixels of
        // 3 bytes and a distance of 304, the last 4 bytes of a row are passed over.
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

    // A separate mask block overwrites what a fifth plane supplied. It is copied row by row
    // because maskRowBytes may exceed the width. The inversion below then runs once for either
    // source, turning a host value of 200 into 55.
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
    // std::max keeps a negative height or row distance from becoming a huge size_t. The block has
    // its full size, filled with zeros, even when the next test returns it unwritten.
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
            // Undoes the inversion made by decodePixels, so 55 goes back to 200. Without a mask, a
            // fifth plane marks everything as selected.
            const uint8_t hostMask = programMask != nullptr ? (uint8_t) (255 - programMask[(size_t) y * (size_t) width + (size_t) x]) : 255;
            switch (h.mode)
            {
                case greyMode:
                    // The sum is formed in int, so bright channels cannot overflow a byte; the
                    // average is cut, and 10, 20 and 31 give 20.
                    p[0] = (uint8_t) ((r + g + b) / 3);
                    if (planes == 2)
                        p[1] = a;
                    break;
                case grey16Mode:
                {
                    // Over black: grey has no alpha of its own here.
                    const auto over = [a] (int c) { return a == 255 ? c : c * a / 255; };
                    // With alpha 128 and channels of 200, over gives 100 for each, the average is
                    // 100 and the sample written is 12850.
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

std::vector<uint8_t> writeResult (const HostResult& result)
{
    // readResult depends on this order. The name "A", empty action data and two pixel bytes make 6
    // + 5 + 6 = 17 bytes.
    Writer out;
    out.writeText (result.applicationName);
    out.writeText (result.actionData);
    out.writeBlock (result.pixels);
    return std::move (out.bytes);
}

std::optional<HostResult> readResult (const uint8_t* data, size_t size, std::string& error)
{
    Cursor in (data, size);
    HostResult result;
    if (! in.readText (result.applicationName) || ! in.readText (result.actionData) || ! in.readBlock (result.pixels))
    {
        error = "the result is cut short";
        return std::nullopt;
    }
    return result;
}

std::array<uint8_t, 4> appliedMarkerBytes()
{
    // A little-endian 32-bit integer of which only the low byte comes from the constant, so its
    // value has to stay below 256.
    return { (uint8_t) appliedMarker, 0, 0, 0 };
}
} // namespace quillet::app::hostexchange
