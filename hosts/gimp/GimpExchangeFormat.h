#pragma once

#include "platform/HostExchangeLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** The GIMP plug-in's side of the exchange files: the request it writes into
    ".NuvoImg.dat" and the result Quillet Art writes back into it, over the
    names and byte layouts the program itself uses
    (platform/HostExchangeLayout). Plain C++ with no GIMP in it, so that every
    byte can be tested without a host. */
namespace quillet::gimp
{
using platform::hostexchange::actionDataFileName;
using platform::hostexchange::commonFolderName;
using platform::hostexchange::dataFileName;
using platform::hostexchange::flagFileName;
using platform::hostexchange::imageFileName;
using platform::hostexchange::largestPixelCount;
using platform::hostexchange::largestSide;
/** The host document name: it also names the effect category to open. */
constexpr const char* hostDocumentName = "Quillet Art";

/** How a drawable travels: the mode numbers of the Photoshop plug-in
    interface, the plane count and the sample size. */
struct PixelLayout
{
    int mode = platform::hostexchange::rgbMode;
    int planes = 3;

    bool sixteenBit() const { return mode == platform::hostexchange::grey16Mode || mode == platform::hostexchange::rgb16Mode; }
    int bytesPerSample() const { return sixteenBit() ? 2 : 1; }
    /** Grey 16-bit is always one sample a pixel in the exchange. */
    int samplesPerPixel() const { return mode == platform::hostexchange::grey16Mode ? 1 : planes; }
    int bytesPerPixel() const { return platform::hostexchange::bytesPerPixel (mode, planes); }
};

/** The layout for a drawable. 16-bit grey with alpha has no exchange layout
    of its own (grey 16-bit carries one value), so it goes as RGBA 16-bit with
    equal colours; the caller reads and writes it as RGBA. */
PixelLayout layoutFor (bool rgb, bool alpha, bool sixteenBit);

/** The image half of a request. */
struct RequestImage
{
    int width = 0;
    int height = 0;
    PixelLayout layout;
    /** Byte distance between rows of `pixels`. */
    int rowBytes = 0;
    /** height rows of rowBytes in the exchange layout. */
    std::vector<uint8_t> pixels;
    /** Empty for none; otherwise width x height bytes, 255 = selected. */
    std::vector<uint8_t> mask;
    /** The image's ICC profile; empty for none. */
    std::vector<uint8_t> profile;
};

/** The whole ".NuvoImg.dat" request. A non-empty extraData asks for the
    non-interactive replay of ".NuvoActionData.dat". */
std::vector<uint8_t> writeRequest (const RequestImage& image, const std::vector<uint8_t>& extraData);

/** The result Quillet Art writes back. */
using Result = platform::hostexchange::HostResult;

/** Reads a result for the request that was sent: every length is checked
    against the bytes present, and the pixel block must be exactly
    height x row bytes. Nothing (and why) otherwise. */
std::optional<Result> readResult (const uint8_t* data, size_t size, const RequestImage& sent, std::string& error);

/** Samples as GEGL hands them over (interleaved, `samplesPerPixel` of the
    layout; 8-bit, or native 16-bit 0 ... 65535) to the exchange block of
    rowBytes = width x bytes per pixel. For mode 10 the input is one sample a pixel. */
std::vector<uint8_t> packPixels (const void* samples, int width, int height, const PixelLayout& layout);

/** The reverse: the exchange block (rows of rowBytes) to GEGL's samples. */
std::vector<uint8_t> unpackPixels (const uint8_t* block, int rowBytes, int width, int height, const PixelLayout& layout);

/** Quillet Art has already blended the result through the selection it was
    sent, so GIMP merges it with no selection of its own (a second blend would
    make soft edges harder). Only the unselected pixels (m = 0) take the
    drawable's own samples again, with the full precision the exchange could
    not carry. Samples are GEGL's (`bytesPerPixel` each); mask one byte a pixel. */
void keepUnselected (std::vector<uint8_t>& result, const std::vector<uint8_t>& original, const std::vector<uint8_t>& mask,
                     size_t bytesPerPixel);

/** 0 ... 65535 to the exchange's 0 ... 32768, rounded; and back, clamped. */
uint16_t toExchangeSample (uint16_t gegl);
uint16_t fromExchangeSample (uint16_t exchange);
} // namespace quillet::gimp
