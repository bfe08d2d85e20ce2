#pragma once

#include "gpu/GPUImageOutput.h"

#include <juce_core/juce_core.h>

/** A sub-graph that looks like one filter. The group owns the filters added
    to it and deletes them in clearFilters (and when it is deleted).

    Input (texture, size, frame ready, forced size) is handed to every initial
    filter; "frame ready" skips the filter to skip, which is typically a
    two-input terminal filter that one of the other initial filters feeds, so
    that it renders only once that filter has rendered and notified it.
    Output (connecting targets, reading pixels) is the terminal filter's.

    Building a group (in a subclass's set-up):
        auto* blur = new SomeBlur();  ...  addFilter (blur);
        auto* combine = new SomeTwoInputFilter();  ...  addFilter (combine);
        blur->connectTarget (combine, 1);
        setInitialFilters ({ blur, combine });
        setTerminalFilter (combine);
        setFilterToSkip (combine); */
class GPUImageFilterGroup : public GPUImageOutput
{
public:
    GPUImageFilterGroup() = default;
    /** Deletes the group's filters. */
    ~GPUImageFilterGroup() override;

    // Input, forwarded to the initial filters.
    void frameReady() override;
    void takeInputTexture (GLuint texture, int index) override;
    void takeInputSize (GPUImageSize size, int index) override;
    void takeInputRotation (int mode, int index) override;
    void finishProcessing() override;
    void forceSize (GPUImageSize size) override;

    // Output, acting on the terminal filter.
    void connectTarget (GPUImageInput* target, int index) override;
    using GPUImageOutput::connectTarget;
    void disconnectTarget (GPUImageInput* target) override;
    void disconnectAll() override;
    GLuint resultTexture() override;
    GPUImagePixels readPixels() override;
    void releasePixels() override;
    bool readPixelsInto (RgbaPixelSpan buffer) override;

    /** clearFilters, then forgets the terminal filter and the filter to skip. */
    void cleanUp() override;

    /** Every filter forgets its targets and deletes its output texture, the
        group does the same, then every filter is cleaned up and deleted, and
        the filter lists are emptied. A second set-up starts from here. */
    virtual void clearFilters();

    /** Takes ownership of the filter. */
    void addFilter (GPUImageOutput* filter);
    /** Filters that receive the group's input (each must have been added). */
    void setInitialFilters (std::vector<GPUImageOutput*> filters);
    void setTerminalFilter (GPUImageOutput* filter) { terminalFilter = filter; }
    /** The initial filter that is not told of new frames by the group. */
    void setFilterToSkip (GPUImageOutput* filter) { filterToSkip = filter; }

    const std::vector<GPUImageOutput*>& getFilters() const { return filters; }
    const std::vector<GPUImageOutput*>& getInitialFilters() const { return initialFilters; }
    GPUImageOutput* getTerminalFilter() const { return terminalFilter; }
    GPUImageOutput* getFilterToSkip() const { return filterToSkip; }

    /** The group's name, from which concrete groups name their inner
        programs (empty by default). */
    void setName (const juce::String& newName) { name = newName; }
    const juce::String& getName() const { return name; }

private:
    void deleteFilters();

    std::vector<GPUImageOutput*> filters;
    std::vector<GPUImageOutput*> initialFilters;
    GPUImageOutput* terminalFilter = nullptr;
    GPUImageOutput* filterToSkip = nullptr;
    juce::String name;
};
