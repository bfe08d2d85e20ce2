#pragma once

#include <memory>
#include <vector>

class GPUImageOutput;
class SxImageRgbaBytes;

/** The filters of one tile, built fresh for that tile and deleted with it:
    each appended filter is connected behind the previous one, the first is
    the head (it receives the tile) and the last the tail (it is read back).
    The chain also keeps the CPU buffers its filters read while rendering
    (tensor tiles, second images) until it goes.

    Filters are never reused across tiles: a chain's filters hold framebuffers
    sized to their tile. Only their texture storage is recycled, through the
    texture pool the tiled run opens. Use under the GPU lock with the context acquired. */
class GpuFilterChain
{
public:
    GpuFilterChain() = default;
    /** Every element forgets its targets, is cleaned up and deleted; then the kept buffers go. */
    ~GpuFilterChain();

    GpuFilterChain (const GpuFilterChain&) = delete;
    GpuFilterChain& operator= (const GpuFilterChain&) = delete;

    /** Takes ownership of a set-up filter, connects the tail to it and makes
        it the new tail. Returns the filter. */
    template <typename Filter>
    Filter* append (Filter* filter)
    {
        appendElement (filter);
        return filter;
    }

    /** Keeps a buffer alive until the chain is deleted; returns it. */
    const SxImageRgbaBytes* keep (std::unique_ptr<SxImageRgbaBytes> buffer);

    GPUImageOutput* head() const { return elements.empty() ? nullptr : elements.front(); }
    GPUImageOutput* tail() const { return elements.empty() ? nullptr : elements.back(); }
    bool isEmpty() const { return elements.empty(); }

private:
    void appendElement (GPUImageOutput* element);

    std::vector<GPUImageOutput*> elements;
    std::vector<std::unique_ptr<SxImageRgbaBytes>> keptBuffers;
};
