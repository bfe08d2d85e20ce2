#pragma once

#include <cstdint>

/** Bounds that every reader of outside data (property sets, settings files,
    image blobs, raw files) holds to before it allocates. */
namespace quillet::readerlimits
{
/** The most bytes a decoded pixel block may take (16384 x 16384 colour pixels).
    A declared size above this is refused instead of allocated. */
constexpr int64_t maxPixelBytes = int64_t (1) << 30;

/** The longest single text (key or value) a binary property set may hold. */
constexpr int64_t maxTextBytes = int64_t (1) << 30;

/** The deepest element nesting that an XML text may have before it is parsed;
    the parser is recursive, and a property list needs only a few levels. */
constexpr int maxXmlDepth = 256;
} // namespace quillet::readerlimits
