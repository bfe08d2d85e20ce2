#pragma once

#include "gpu/GLIncludes.h"

#include <vector>

class GPUImageOutput;

/** A frame size in pixels (floats, as the filters compute with them). */
struct GPUImageSize
{
    float width = 0.0f;
    float height = 0.0f;

    bool isEmpty() const { return ! (width >= 1.0f && height >= 1.0f); }
    bool operator== (const GPUImageSize& other) const { return width == other.width && height == other.height; }
    bool operator!= (const GPUImageSize& other) const { return ! operator== (other); }
};

/** The receiving side of the filter graph: what a source tells the elements
    connected to it (its output texture, the frame size, that a frame is ready).

    Every element remembers the outputs that target it, so that deleting an
    element (in any order, or through GPUImageOutput::disconnectTarget) removes
    it from its sources' target lists and no dangling pointer is left. */
class GPUImageInput
{
public:
    GPUImageInput() = default;
    /** Removes this element from the target lists of every output feeding it. */
    virtual ~GPUImageInput();

    GPUImageInput (const GPUImageInput&) = delete;
    GPUImageInput& operator= (const GPUImageInput&) = delete;

    /** A new frame is in the input textures: render and pass it on. */
    virtual void frameReady() = 0;
    /** The texture this element reads at input index. */
    virtual void takeInputTexture (GLuint texture, int index) = 0;
    /** The input index that a newly connected source should use. */
    virtual int freeInputIndex() { return 0; }
    /** The size of the frame arriving at input index. */
    virtual void takeInputSize (GPUImageSize size, int index) = 0;
    /** Input rotations are not used by this program: every input is upright. */
    virtual void takeInputRotation (int mode, int index) {}
    /** A size limit for the frames this element wants, (0, 0) for none. */
    virtual GPUImageSize outputSizeLimit() const { return {}; }
    /** The source has no more frames. */
    virtual void finishProcessing() {}
    virtual bool prefersGreyInput() const { return false; }
    /** Releases the element's GL objects and its connections; it may be used
        again after a new set-up. */
    virtual void cleanUp() {}

private:
    friend class GPUImageOutput;
    std::vector<GPUImageOutput*> sources;
};
