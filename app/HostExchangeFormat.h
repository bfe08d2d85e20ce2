#pragma once

#include "platform/HostExchangeLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** The program's side of the host exchange: the request read with the
    program's memory budget, its pixels converted to and from the working
    image's bytes. The files' names and byte layouts are
    platform/HostExchangeLayout's, which the plug-ins compile too. */
namespace quillet::app::hostexchange
{
// The shared names and layouts, reachable as hostexchange:: throughout the program.
using namespace platform::hostexchange;

/** The key of the effect's type name in the action data. */
constexpr const char* effectNameKey = "EffectName";

/** The whole request (see platform::hostexchange::readRequest), within the
    readers' pixel bound. */
std::optional<HostRequest> readRequest (const uint8_t* data, size_t size, std::string& error);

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

/** One 16-bit sample at full scale 32768 to a byte: int(v / 32768 * 255)
    in single precision, values above full scale clamped to 255. */
uint8_t sample16ToByte (uint16_t value);
/** A byte to a 16-bit sample: int(v / 255 * 32768). */
uint16_t byteToSample16 (uint8_t value);
} // namespace quillet::app::hostexchange
