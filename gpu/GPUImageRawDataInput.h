#pragma once

#include "gpu/GPUImageOutput.h"

/** The source of a chain: uploads CPU pixels into its output texture as they
    lie in memory (alpha, red, green, blue per pixel, so the texture's r, g, b,
    a hold alpha, red, green, blue) and pushes the frame to its targets. */
class GPUImageRawDataInput : public GPUImageOutput
{
public:
    /** Uploads width * height pixels of 4 bytes, rows top to bottom without
        padding. False (nothing uploaded) for a null pointer or a size that is
        not positive or exceeds the GPU's texture limit. */
    bool uploadBytes (const uint8_t* bytes, int width, int height);
    /** uploadBytes with the span's pixels and size. */
    bool uploadImage (ConstRgbaPixelSpan image);
    /** Uploads the width by height block of image whose top left pixel is
        (left, top), straight from the image's rows (no copy of the block).
        False (nothing uploaded) when the block is empty or not inside the image. */
    bool uploadRegion (ConstRgbaPixelSpan image, int left, int top, int width, int height);

    /** Tells every target the uploaded size at its index, then that a frame is ready. */
    void pushFrame();

    GPUImageSize getUploadedSize() const { return uploadedSize; }

private:
    bool upload (const uint8_t* bytes, int width, int height, int rowLength);

    GPUImageSize uploadedSize;
};
