#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** The byte layouts a host plug-in and this program exchange, both ways,
    without any file or window: what a plug-in writes into ".NuvoImg.dat",
    the result written back into it, and the applied marker of
    ".NuvoData.dat".

    Every integer is 32-bit little-endian two's complement. A text is a
    32-bit length L and L bytes, of which the part before the first zero
    byte counts; written as the bytes, a terminating zero and L = bytes + 1.
    A block is a 32-bit length L and L bytes. 16-bit samples are
    little-endian, 0 ... 32768 for full scale.

    The request reader checks every length, size and row distance against
    the bytes that are really there: a request it answers is safe to convert
    as it stands. */
namespace quillet::app::hostexchange
{
constexpr const char* imageFileName = ".NuvoImg.dat";
constexpr const char* flagFileName = ".NuvoFlag.dat";
constexpr const char* dataFileName = ".NuvoData.dat";
constexpr const char* actionDataFileName = ".NuvoActionData.dat";
/** The folder under the user's data folder shared by the plug-ins of every host. */
constexpr const char* commonFolderName = "NuvoraCommon";
/** What ".NuvoData.dat" holds once the result is complete. */
constexpr int32_t appliedMarker = 32;
/** The key of the effect's type name in the action data. */
constexpr const char* effectNameKey = "EffectName";

/** The host's image modes (the numbers of the Photoshop plug-in interface). */
enum ImageMode : int32_t
{
    greyMode = 1,
    rgbMode = 3,
    grey16Mode = 10,
    rgb16Mode = 11
};

/** Fields 4 to 17 of the request, as read (the 16-bit ones already cut to
    16 bits). */
struct ImageHeader
{
    int32_t highPlane = 0;
    int32_t lowPlane = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t mode = 0;
    int32_t rowBytes = 0;
    /** Only its lowest byte counts. */
    int32_t hasMask = 0;
    int32_t maskLeft = 0;
    int32_t maskTop = 0;
    int32_t maskRight = 0;
    int32_t maskBottom = 0;
    int32_t maskRowBytes = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    int planes() const { return highPlane - lowPlane + 1; }
    bool maskFlagSet() const { return (hasMask & 0xff) != 0; }
};

/** Fields 1 and 2: what the program needs before the picture. */
struct RequestHead
{
    std::string documentName;
    /** 0: an interactive session; otherwise replay the recorded action. */
    int32_t extraDataLength = 0;
};

/** A whole request, fields 1 to 20. */
struct HostRequest
{
    RequestHead head;
    std::vector<uint8_t> extraData;
    ImageHeader header;
    std::vector<uint8_t> profile;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> mask;
};

/** Bytes per pixel in the pixel block for a mode and plane count; 0 for a
    combination this program does not understand. */
int bytesPerPixel (int32_t mode, int planes);

/** Fields 1 and 2; nothing (and why) when they are not all there. */
std::optional<RequestHead> readRequestHead (const uint8_t* data, size_t size, std::string& error);

/** The whole request, refused (nothing, and why) unless every length fits
    the bytes that follow, the size is at least 1 x 1 and within the reader
    limit, the mode and planes are understood, rows are at least a pixel row
    long and the blocks hold every row they claim. */
std::optional<HostRequest> readRequest (const uint8_t* data, size_t size, std::string& error);

/** The request as a plug-in writes it (the fake host and tests). 16-bit
    fields are written as given. */
std::vector<uint8_t> writeRequest (const HostRequest& request);

/** The picture of a checked request: width x height pixels of bytes alpha,
    red, green, blue; and the host mask in the program's sense (255 outside
    the host's selection), filled only when the host sent one. */
struct HostPixels
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> argb;
    std::vector<uint8_t> mask;
    bool maskFilled = false;
};

/** Converts a request that readRequest answered. */
HostPixels decodePixels (const HostRequest& request);

/** The result block of (bottom - top) x row bytes in the layout the host
    sent: argb holds width x height result pixels, programMask (may be null)
    width x height host-mask bytes in the program's sense, written back
    inverted into a fifth plane. Bytes between rows stay zero. */
std::vector<uint8_t> encodePixels (const ImageHeader& header, const uint8_t* argb, const uint8_t* programMask);

/** The result written back into the image exchange file. */
struct HostResult
{
    std::string applicationName;
    std::string actionData;
    std::vector<uint8_t> pixels;
};

std::vector<uint8_t> writeResult (const HostResult& result);
/** A result as the host reads it; nothing when it is cut short. */
std::optional<HostResult> readResult (const uint8_t* data, size_t size, std::string& error);

/** The four bytes of ".NuvoData.dat" once applied: 32, 0, 0, 0. */
std::array<uint8_t, 4> appliedMarkerBytes();

/** One 16-bit sample at full scale 32768 to a byte: int(v / 32768 * 255)
    in single precision, values above full scale clamped to 255. */
uint8_t sample16ToByte (uint16_t value);
/** A byte to a 16-bit sample: int(v / 255 * 32768). */
uint16_t byteToSample16 (uint8_t value);
} // namespace quillet::app::hostexchange
