#include "imaging/GpuFilterChain.h"

#include "gpu/GPUImageOutput.h"
#include "imaging/SxImageRgbaBytes.h"

GpuFilterChain::~GpuFilterChain()
{
    for (GPUImageOutput* element : elements)
        element->disconnectAll();

    // Deleting an element also takes it off its sources' target lists, so
    // the order does not matter once the connections are gone.
    for (GPUImageOutput* element : elements)
    {
        element->cleanUp();
        delete element;
    }
}

void GpuFilterChain::appendElement (GPUImageOutput* element)
{
    if (element == nullptr)
        return;

    if (! elements.empty())
        elements.back()->connectTarget (element);

    elements.push_back (element);
}

const SxImageRgbaBytes* GpuFilterChain::keep (std::unique_ptr<SxImageRgbaBytes> buffer)
{
    keptBuffers.push_back (std::move (buffer));
    return keptBuffers.back().get();
}
