#pragma once

#include "gpu/GPUImageInput.h"
#include "gpu/RgbaPixelSpan.h"

#include <cstddef>
#include <cstdint>

/** Pixels read back from the GPU: width * height pixels, rowBytes apart, in
    the bytes' upload order (alpha, red, green, blue per pixel), row 0 first.
    data is null when nothing could be read. */
struct GPUImagePixels
{
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
};

/** Anything in the graph that produces a texture and passes it on to its targets.

    Ownership: the graph does not own its elements, except that
    disconnectTarget deletes the target it removes (do not delete it again),
    and a GPUImageFilterGroup owns its inner filters. Deleting an element in
    any order is safe: it leaves the lists of its neighbours.

    Use only under the GPU lock (GPUImageOpenGLESContext::gpuLock). */
class GPUImageOutput : public GPUImageInput
{
public:
    GPUImageOutput() = default;
    /** Forgets its targets (without deleting them) and deletes its output texture. */
    ~GPUImageOutput() override;

    // GPUImageInput: an output that only produces frames ignores input.
    void frameReady() override {}
    void takeInputTexture (GLuint texture, int index) override {}
    void takeInputSize (GPUImageSize size, int index) override {}

    /** Readies the element for use; the base creates the output texture when
        there is none. Filters with their own shaders replace it with their set-up. */
    virtual void prepare();
    /** Deletes the output texture and forgets the targets (without deleting them). */
    void cleanUp() override;
    /** Creates the output texture when there is none (linear filtering, clamped edges). */
    virtual void createOutputTexture();
    /** Hands the target this element's result texture at index. */
    virtual void passTextureToTarget (GPUImageInput* target, int index);
    /** Connects at the target's free input index. */
    void connectTarget (GPUImageInput* target);
    /** Connects at index; a target already connected is left as it is. */
    virtual void connectTarget (GPUImageInput* target, int index);
    /** Tells the target an empty size and texture 0 at its index, removes it,
        then cleans it up and deletes it. */
    virtual void disconnectTarget (GPUImageInput* target);
    /** Forgets every target without touching them. */
    virtual void disconnectAll();
    /** Deletes the output texture. */
    virtual void freeOutputTexture();
    /** Renders at this size whatever the input size. */
    virtual void forceSize (GPUImageSize size);

    /** Reads the result into one process-wide block (valid until
        releasePixels, under the GPU lock); the base has nothing to read. */
    virtual GPUImagePixels readPixels();
    /** Frees the block of readPixels and allows rendering again. */
    virtual void releasePixels();
    /** Reads the result straight into a buffer of the result's size; false
        (buffer unchanged) when the sizes differ or there is nothing to read. */
    virtual bool readPixelsInto (RgbaPixelSpan buffer);

    /** The texture that targets read: the output texture, or the texture a
        multi-pass filter wrote last. Created when missing. */
    virtual GLuint resultTexture();

    /** A target that notifyTargets skips (groups use it to start a filter
        only after its other input rendered); null for none. */
    void setTargetToIgnore (GPUImageInput* target) { targetToIgnore = target; }

    struct Target
    {
        GPUImageInput* input;
        int index;
    };

    const std::vector<Target>& getTargets() const { return targets; }
    GLuint getOutputTexture() const { return outputTexture; }
    GPUImageSize getInputSize() const { return inputSize; }

protected:
    /** Creates a texture as the output texture is made. */
    static GLuint createTexture();
    /** Deletes the texture (with the context current) and sets the name to 0. */
    static void deleteTexture (GLuint& texture);
    /** The block shared by every readPixels of the process, sized width * height * 4. */
    static uint8_t* pixelBlock (size_t bytes);
    static void freePixelBlock();

    std::vector<Target> targets;
    GLuint outputTexture = 0;
    GPUImageSize inputSize;
    bool sizeIsForced = false;
    GPUImageSize forcedSize;
    GPUImageInput* targetToIgnore = nullptr;

private:
    friend class GPUImageInput;
    /** Removes target from the lists (called when the target is destroyed). */
    void forgetTarget (GPUImageInput* target);
};
