/*
 * Holds the lowered pixel bound in one process-wide atomic, where 0 stands for "not lowered", so
 * readers on other threads can ask while a test sets it.
 */
#include "platform/ReaderLimits.h"

#include <atomic>

namespace quillet::readerlimits
{
namespace
{
    std::atomic<int64_t> pixelByteLimitForTesting { 0 };
}

int64_t pixelByteLimit()
{
    const int64_t lowered = pixelByteLimitForTesting.load (std::memory_order_relaxed);
    return lowered > 0 ? lowered : maxPixelBytes;
}

void setPixelByteLimitForTesting (int64_t limit)
{
    pixelByteLimitForTesting.store (limit > 0 && limit <= maxPixelBytes ? limit : 0, std::memory_order_relaxed);
}
} // namespace quillet::readerlimits
