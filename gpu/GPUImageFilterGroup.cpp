/*
 * Makes a graph of filters act as one element: input calls fan out to the initial filters and
 * output calls go to the terminal filter. Inside, frames travel over ordinary target connections
 * without the group's help. Only the filters list owns; the other pointers merely refer to
 * filters, and deleteFilters resets them together.
 */
#include "gpu/GPUImageFilterGroup.h"

#include <algorithm>

GPUImageFilterGroup::~GPUImageFilterGroup()
{
    deleteFilters();
}

void GPUImageFilterGroup::frameReady()
{
    for (auto* filter : initialFilters)
        if (filter != filterToSkip)
            filter->frameReady();
}

void GPUImageFilterGroup::takeInputTexture (GLuint texture, int index)
{
    // The skipped filter is included, as it needs the texture when another filter triggers it.
    for (auto* filter : initialFilters)
        filter->takeInputTexture (texture, index);
}

void GPUImageFilterGroup::takeInputSize (GPUImageSize size, int index)
{
    for (auto* filter : initialFilters)
        filter->takeInputSize (size, index);
}

void GPUImageFilterGroup::takeInputRotation (int mode, int index)
{
    for (auto* filter : initialFilters)
        filter->takeInputRotation (mode, index);
}

void GPUImageFilterGroup::finishProcessing()
{
    for (auto* filter : initialFilters)
        filter->finishProcessing();
}

void GPUImageFilterGroup::forceSize (GPUImageSize size)
{
    for (auto* filter : initialFilters)
        filter->forceSize (size);
}

void GPUImageFilterGroup::connectTarget (GPUImageInput* target, int index)
{
    // Set the terminal filter before connecting: without one this does nothing, and existing
    // connections do not move to a later one.
    if (terminalFilter != nullptr)
        terminalFilter->connectTarget (target, index);
}

void GPUImageFilterGroup::disconnectTarget (GPUImageInput* target)
{
    if (terminalFilter != nullptr)
        terminalFilter->disconnectTarget (target);
}

void GPUImageFilterGroup::disconnectAll()
{
    if (terminalFilter != nullptr)
        terminalFilter->disconnectAll();

    GPUImageOutput::disconnectAll();
}

GLuint GPUImageFilterGroup::resultTexture()
{
    return terminalFilter != nullptr ? terminalFilter->resultTexture() : GPUImageOutput::resultTexture();
}

GPUImagePixels GPUImageFilterGroup::readPixels()
{
    return terminalFilter != nullptr ? terminalFilter->readPixels() : GPUImagePixels {};
}

void GPUImageFilterGroup::releasePixels()
{
    if (terminalFilter != nullptr)
        terminalFilter->releasePixels();
    else
        GPUImageOutput::releasePixels();
}

bool GPUImageFilterGroup::readPixelsInto (RgbaPixelSpan buffer)
{
    return terminalFilter != nullptr && terminalFilter->readPixelsInto (buffer);
}

void GPUImageFilterGroup::cleanUp()
{
    clearFilters();
    terminalFilter = nullptr;
    filterToSkip = nullptr;
    GPUImageOutput::cleanUp();
}

void GPUImageFilterGroup::clearFilters()
{
    // Links are cut before any filter is deleted, so none still lists a deleted target.
    for (auto* filter : filters)
    {
        filter->disconnectAll();
        filter->freeOutputTexture();
    }

    // Qualified, because the override would also forward to the terminal filter.
    GPUImageOutput::disconnectAll();
    freeOutputTexture();
    deleteFilters();
}

void GPUImageFilterGroup::deleteFilters()
{
    // Forget the pointers first: deleting a filter must not leave them dangling.
    const auto owned = std::move (filters);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    filters.clear();
    initialFilters.clear();
    terminalFilter = nullptr;
    filterToSkip = nullptr;

    for (auto* filter : owned)
    {
        // cleanUp is virtual and must run while the derived part still exists.
        filter->cleanUp();
        delete filter;
    }
}

void GPUImageFilterGroup::addFilter (GPUImageOutput* filter)
{
    // A duplicate would be deleted twice, and a group holding itself would delete itself again.
    if (filter != nullptr && filter != this && std::find (filters.begin(), filters.end(), filter) == filters.end())
        filters.push_back (filter);
}

void GPUImageFilterGroup::setInitialFilters (std::vector<GPUImageOutput*> newInitialFilters)
{
    initialFilters = std::move (newInitialFilters);
}
