#include "imaging/ScratchBuffers.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
struct Kept
{
    std::unique_ptr<uint8_t[]> block;
    size_t capacity = 0;
};

std::mutex& keptLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<Kept>& kept()
{
    // Never destroyed: leases may be given back while statics go.
    static auto* list = new std::vector<Kept>();
    return *list;
}
} // namespace

ScratchBuffers::Lease::Lease (size_t bytes)
{
    // Every size is rounded up so near sizes share buffers.
    constexpr size_t grain = size_t (64) << 10;
    const size_t wanted = std::max<size_t> (grain, (bytes + grain - 1) / grain * grain);
    {
        const std::lock_guard<std::mutex> hold (keptLock());
        auto& list = kept();
        // The smallest that fits; else the largest is replaced by a bigger one.
        auto best = list.end();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->capacity >= wanted && (best == list.end() || it->capacity < best->capacity))
                best = it;
        if (best == list.end() && ! list.empty())
            best = std::max_element (list.begin(), list.end(), [] (const Kept& a, const Kept& b) { return a.capacity < b.capacity; });
        if (best != list.end())
        {
            if (best->capacity >= wanted)
            {
                block = std::move (best->block);
                capacity = best->capacity;
            }
            list.erase (best);
        }
    }
    if (block == nullptr)
    {
        // Left uninitialised: the caller writes what it reads.
        block.reset (new uint8_t[wanted]);
        capacity = wanted;
    }
}

ScratchBuffers::Lease::~Lease()
{
    const std::lock_guard<std::mutex> hold (keptLock());
    kept().push_back ({ std::move (block), capacity });
}

size_t ScratchBuffers::keptBytes()
{
    const std::lock_guard<std::mutex> hold (keptLock());
    size_t total = 0;
    for (const auto& k : kept())
        total += k.capacity;
    return total;
}
