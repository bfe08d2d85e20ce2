#include "platform/HostExchangeLayout.h"

#include <algorithm>
#include <cstring>

namespace quillet::platform::hostexchange
{
namespace
{
/** Reads forward through a byte range; every read checks what is left. */
class Cursor
{
public:
    Cursor (const uint8_t* d, size_t s) : data (d), size (s) {}

    bool readInt (int32_t& value)
    {
        if (size - position < 4)
            return false;
        const auto* p = data + position;
        value = (int32_t) ((uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24));
        position += 4;
        return true;
    }

    /** A 32-bit field of which only the low 16 bits count. */
    bool readShort (int32_t& value)
    {
        if (! readInt (value))
            return false;
        value = (int16_t) (uint16_t) (value & 0xffff);
        return true;
    }

    /** A length that must not be negative nor exceed what is left. */
    bool readLength (size_t& length)
    {
        int32_t declared = 0;
        if (! readInt (declared) || declared < 0 || (size_t) declared > size - position)
            return false;
        length = (size_t) declared;
        return true;
    }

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

bool readFields (Cursor& in, HostRequest& request, std::string& error)
{
    if (! readHead (in, request.head, error))
        return false;
    const auto extra = request.head.extraDataLength;
    if (extra < 0 || ! in.skip ((size_t) extra))
    {
        error = "the extra data is longer than the file";
        return false;
    }
    auto& h = request.header;
    const bool fields = in.readShort (h.highPlane) && in.readShort (h.lowPlane) && in.readShort (h.left)
                        && in.readShort (h.top) && in.readShort (h.right) && in.readShort (h.bottom)
                        && in.readShort (h.mode) && in.readInt (h.rowBytes) && in.readInt (h.hasMask)
                        && in.readShort (h.maskLeft) && in.readShort (h.maskTop) && in.readShort (h.maskRight)
                        && in.readShort (h.maskBottom) && in.readInt (h.maskRowBytes);
    if (! fields)
    {
        error = "the image header is cut short";
        return false;
    }
    if (! in.readBlock (request.profile) || ! in.readBlock (request.pixels) || ! in.readBlock (request.mask))
    {
        error = "a block is longer than the file";
        return false;
    }
    return true;
}

/** A block of `rows` rows `distance` apart, each `rowLength` long, fits. */
bool blockHoldsRows (size_t blockSize, int rows, int64_t distance, int64_t rowLength)
{
    const auto needed = (int64_t) (rows - 1) * distance + rowLength;
    return (int64_t) blockSize >= needed;
}

/** The size checks of a request whose fields were all there. */
bool checkSizes (const HostRequest& request, int64_t pixelByteLimit, std::string& error)
{
    const auto& h = request.header;
    const int width = h.width(), height = h.height(), planes = h.planes();
    if (width < 1 || height < 1 || planes < 1)
    {
        error = "the image has no pixels or no planes";
        return false;
    }
    if ((int64_t) width * height * 4 > pixelByteLimit)
    {
        error = "the image is larger than the program can hold";
        return false;
    }
    const int perPixel = bytesPerPixel (h.mode, planes);
    if (perPixel == 0)
    {
        error = "image mode " + std::to_string (h.mode) + " with " + std::to_string (planes) + " planes is not understood";
        return false;
    }
    const auto rowLength = (int64_t) width * perPixel;
    // The answer is height x row bytes long: a row distance beyond the whole
    // block would make it far larger than anything the host sent.
    if (h.rowBytes < rowLength || h.rowBytes > (int64_t) request.pixels.size()
        || ! blockHoldsRows (request.pixels.size(), height, h.rowBytes, rowLength))
    {
        error = "the pixel rows are shorter than the image";
        return false;
    }
    if (h.maskFlagSet() && ! request.mask.empty()
        && (h.maskRowBytes < width || ! blockHoldsRows (request.mask.size(), height, h.maskRowBytes, width)))
    {
        error = "the mask rows are shorter than the image";
        return false;
    }
    return true;
}
} // namespace

std::string unresolvedPath (const char* fileName)
{
    return std::string (unresolvedFolder) + fileName;
}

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

std::optional<HostRequest> readRequest (const uint8_t* data, size_t size, int64_t pixelByteLimit, std::string& error)
{
    Cursor in (data, size);
    HostRequest request;
    if (! readFields (in, request, error) || ! checkSizes (request, pixelByteLimit, error))
        return std::nullopt;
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
    return std::move (out.bytes);
}

std::vector<uint8_t> writeResult (const HostResult& result)
{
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
    if (! in.readText (result.applicationName))
        error = "the application name is cut short";
    else if (! in.readText (result.actionData))
        error = "the action data is cut short";
    else if (! in.readBlock (result.pixels))
        error = "the pixel block is cut short";
    else
        return result;
    return std::nullopt;
}

std::array<uint8_t, 4> appliedMarkerBytes()
{
    return { (uint8_t) appliedMarker, 0, 0, 0 };
}

bool isAppliedMarker (const std::vector<uint8_t>& bytes)
{
    const auto marker = appliedMarkerBytes();
    return bytes.size() == marker.size() && std::equal (marker.begin(), marker.end(), bytes.begin());
}

uint16_t readSample (const uint8_t* p) { return (uint16_t) (p[0] | (p[1] << 8)); }

void writeSample (uint8_t* p, uint16_t value)
{
    p[0] = (uint8_t) value;
    p[1] = (uint8_t) (value >> 8);
}
} // namespace quillet::platform::hostexchange
