#pragma once

#include <cstdint>

/** Bounds that every reader of outside data (property sets, settings files,
    image blobs, raw files) holds to before it allocates. */
namespace quillet::readerlimits
{
/** The most bytes a decoded pixel block may take (16384 x 16384 colour pixels).
    A declared size above this is refused instead of allocated. */
constexpr int64_t maxPixelBytes = int64_t (1) << 30;

/** The pixel bound the readers apply: maxPixelBytes unless a test lowered it. */
int64_t pixelByteLimit();

/** Tests and fuzz targets only: a lower pixel bound, so that a hostile size is
    refused at once instead of costing a huge allocation on every input.
    0 (or anything outside 1 .. maxPixelBytes) restores maxPixelBytes. */
void setPixelByteLimitForTesting (int64_t limit);

/** The longest single text (key or value) a binary property set may hold. */
constexpr int64_t maxTextBytes = int64_t (1) << 30;

/** The deepest element nesting that an XML text may have before it is parsed;
    the parser is recursive, and a property list needs only a few levels. */
constexpr int maxXmlDepth = 256;
} // namespace quillet::readerlimits
