// The one description of the exchange files that the program and the GIMP
// plug-in share: the names before the host's folder is known, the pixel bound
// each side hands the reader, the cut-short result and the applied marker.
#include "platform/HostExchangeLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hx = quillet::platform::hostexchange;

namespace
{
// A small valid request. Planes run from 0 to highPlane, so 2 means three samples per pixel. A row
// is then 2 x 3 = 6 bytes and two rows make the 12 pixel bytes, with no padding.
hx::HostRequest twoByTwoRgb()
{
    hx::HostRequest request;
    request.head = { "Quillet Art", 0 };
    auto& h = request.header;
    h.highPlane = 2;
    h.right = 2;
    h.bottom = 2;
    h.mode = hx::rgbMode;
    h.rowBytes = 6;
    request.pixels.assign (12, 9);
    return request;
}
} // namespace

TEST (HostExchangeLayout, UnresolvedPathsAreTheNamesInTheCurrentFolderWithABackslash)
{
    struct Case
    {
        const char* name;
        const char* path;
    };
    for (const auto& c : { Case { hx::imageFileName, ".\\.NuvoImg.dat" }, Case { hx::flagFileName, ".\\.NuvoFlag.dat" },
                           Case { hx::dataFileName, ".\\.NuvoData.dat" },
                           Case { hx::actionDataFileName, ".\\.NuvoActionData.dat" } })
        EXPECT_EQ (hx::unresolvedPath (c.name), c.path);
}

TEST (HostExchangeLayout, TheReaderHoldsToThePixelBoundItIsGiven)
{
    // The bound counts four bytes per pixel of the working image, not the 12 bytes stored in the
    // request. It is inclusive: 16 is accepted and 15 refused.
    const auto bytes = hx::writeRequest (twoByTwoRgb());
    std::string error;
    // 2 x 2 pixels take 16 bytes in the working image.
    EXPECT_TRUE (hx::readRequest (bytes.data(), bytes.size(), 16, error).has_value()) << error;
    EXPECT_FALSE (hx::readRequest (bytes.data(), bytes.size(), 15, error).has_value());
    EXPECT_EQ (error, "the image is larger than the program can hold");
}

TEST (HostExchangeLayout, ACutShortResultSaysWhichFieldIsMissing)
{
    // The fields end at offsets 16, 29 and 36. The lengths below cut inside the first length
    // prefix (3), one byte before a field's end (15, 28, 35) and exactly between two fields (16,
    // 29), where the next field is the one reported.
    const auto whole = hx::writeResult ({ "Quillet Art", "<plist/>", { 1, 2, 3 } });
    struct Case
    {
        size_t length;
        const char* error;
    };
    // name: 4 + 12 bytes, action data: 4 + 9, pixels: 4 + 3.
    for (const auto& c : { Case { 3, "the application name is cut short" }, Case { 15, "the application name is cut short" },
                           Case { 16, "the action data is cut short" }, Case { 28, "the action data is cut short" },
                           Case { 29, "the pixel block is cut short" }, Case { 35, "the pixel block is cut short" } })
    {
        // A fresh string per case, so a message left by the previous length cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE (hx::readResult (whole.data(), c.length, error).has_value()) << c.length;
        EXPECT_EQ (error, c.error) << c.length;
    }
    std::string error;
    const auto read = hx::readResult (whole.data(), whole.size(), error);
    ASSERT_TRUE (read.has_value()) << error;
    EXPECT_EQ (read->pixels, (std::vector<uint8_t> { 1, 2, 3 }));
}

TEST (HostExchangeLayout, OnlyTheFourMarkerBytesCountAsApplied)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool applied;
    };
    // The refused cases are one byte too few, one too many, a wrong first byte, a wrong last byte
    // and nothing at all, so both the length and the contents have to match.
    const Case cases[] = { { { 32, 0, 0, 0 }, true }, { { 32, 0, 0 }, false }, { { 32, 0, 0, 0, 0 }, false },
                           { { 33, 0, 0, 0 }, false }, { { 32, 0, 0, 1 }, false }, { {}, false } };
    for (const auto& c : cases)
        EXPECT_EQ (hx::isAppliedMarker (c.bytes), c.applied) << c.bytes.size();
}
