#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** The exchange files between a host editor's plug-in and this program: their
    names, their byte layouts both ways and the checks a reader makes. Plain
    C++ with nothing else in it, so that the program and the GIMP plug-in
    compile this one unit and cannot drift apart.

    Every integer is 32-bit little-endian two's complement. A text is a
    32-bit length L and L bytes, of which the part before the first zero
    byte counts; written as the bytes, a terminating zero and L = bytes + 1.
    A block is a 32-bit length L and L bytes. 16-bit samples are
    little-endian, 0 ... 32768 for full scale. */
namespace quillet::platform::hostexchange
{
constexpr const char* imageFileName = ".NuvoImg.dat";
constexpr const char* flagFileName = ".NuvoFlag.dat";
constexpr const char* dataFileName = ".NuvoData.dat";
constexpr const char* actionDataFileName = ".NuvoActionData.dat";
/** The folder under the user's data folder shared by the plug-ins of every host. */
constexpr const char* commonFolderName = "NuvoraCommon";
/** What ".NuvoData.dat" holds once the result is complete. */
constexpr int32_t appliedMarker = 32;

/** Where the files are taken to be until the host's folder is known: in the
    current folder, written the way the first hosts' plug-ins wrote it. */
constexpr const char* unresolvedFolder = ".\\";
/** unresolvedFolder + fileName, e.g. ".\.NuvoImg.dat". */
std::string unresolvedPath (const char* fileName);

/** The rectangle fields of a request are 16-bit. */
constexpr int largestSide = 32767;
/** The program's working image holds at most 1 GiB of 4-byte pixels; a
    larger request is refused there, so a plug-in does not write it. */
constexpr int64_t largestPixelBytes = int64_t (1) << 30;
constexpr int64_t largestPixelCount = largestPixelBytes / 4;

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

/** A whole request, fields 1 to 20, as a plug-in writes it into
    ".NuvoImg.dat". */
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
    combination the program does not understand. */
int bytesPerPixel (int32_t mode, int planes);

/** Fields 1 and 2; nothing (and why) when they are not all there. */
std::optional<RequestHead> readRequestHead (const uint8_t* data, size_t size, std::string& error);

/** The whole request, refused (nothing, and why) unless every length fits
    the bytes that follow, the size is at least 1 x 1 and its 4-byte pixels
    within pixelByteLimit, the mode and planes are understood, rows are at
    least a pixel row long and the blocks hold every row they claim: a
    request it answers is safe to convert as it stands. */
std::optional<HostRequest> readRequest (const uint8_t* data, size_t size, int64_t pixelByteLimit, std::string& error);

/** The request as a plug-in writes it. 16-bit fields are written as given;
    extraData is cut or zero-padded to the extra data length. */
std::vector<uint8_t> writeRequest (const HostRequest& request);

/** The result the program writes back into ".NuvoImg.dat" on Apply. */
struct HostResult
{
    std::string applicationName;
    std::string actionData;
    std::vector<uint8_t> pixels;
};

std::vector<uint8_t> writeResult (const HostResult& result);
/** A result as the host reads it; nothing (and which field) when it is cut short. */
std::optional<HostResult> readResult (const uint8_t* data, size_t size, std::string& error);

/** The four bytes of ".NuvoData.dat" once applied: 32, 0, 0, 0. */
std::array<uint8_t, 4> appliedMarkerBytes();
/** Whether a data file's bytes are exactly the applied marker. */
bool isAppliedMarker (const std::vector<uint8_t>& bytes);

/** One little-endian 16-bit sample. */
uint16_t readSample (const uint8_t* p);
void writeSample (uint8_t* p, uint16_t value);
} // namespace quillet::platform::hostexchange
