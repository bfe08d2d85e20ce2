/*
 * Feeds CPU pixels into a filter chain: the upload methods check the size and fill the output
 * texture, then pushFrame announces the frame. Targets receive the texture when they connect, so a
 * push passes only the size.
 */
#include "gpu/GPUImageRawDataInput.h"

#include "gpu/GLDebugLog.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageTexturePool.h"

bool GPUImageRawDataInput::uploadBytes (const uint8_t* bytes, int width, int height)
{
    return upload (bytes, width, height, 0);
}

bool GPUImageRawDataInput::uploadRegion (ConstRgbaPixelSpan image, int left, int top, int width, int height)
{
    // Subtracting avoids the overflow left + width could cause: with image width 100 and left 90,
    // a width of 20 exceeds the remaining 10 and is refused.
    if (image.isEmpty() || width <= 0 || height <= 0 || left < 0 || top < 0
        || width > image.width - left || height > image.height - top)
        return false;

    // A narrower block passes the full image width as row length, so GL skips the pixels beside
    // it; 0 means rows are exactly width long.
    return upload (image.getLine (top) + (size_t) left * 4, width, height, width == image.width ? 0 : image.width);
}

bool GPUImageRawDataInput::upload (const uint8_t* bytes, int width, int height, int rowLength)
{
    if (bytes == nullptr || width <= 0 || height <= 0)
        return false;

    GPUImageOpenGLESContext::makeCurrent();

    // Stays 0 if the query writes nothing, and then every size is refused.
    GLint maximum = 0;
    glGetIntegerv (GL_MAX_TEXTURE_SIZE, &maximum);

    if (width > maximum || height > maximum)
    {
        GLDebugLog::write ("upload of " + juce::String (width) + " x " + juce::String (height)
                           + " exceeds the texture limit " + juce::String (maximum));
        return false;
    }

    createOutputTexture();
    uploadedSize = { (float) width, (float) height };

    glActiveTexture (GL_TEXTURE0);
    glBindTexture (GL_TEXTURE_2D, outputTexture);
    glPixelStorei (GL_UNPACK_ROW_LENGTH, rowLength);
    GPUImageTexturePool::upload (outputTexture, width, height, bytes);
    // Row length is context state; left set, it would skew later uploads from tightly packed rows.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture (GL_TEXTURE_2D, 0);
    return true;
}

bool GPUImageRawDataInput::uploadImage (ConstRgbaPixelSpan image)
{
    return ! image.isEmpty() && uploadBytes (image.data, image.width, image.height);
}

void GPUImageRawDataInput::pushFrame()
{
    // Copied: a target's frameReady may change the connections.
    const auto current = targets;

    for (const auto& target : current)
    {
        target.input->takeInputSize (uploadedSize, target.index);
        target.input->frameReady();
    }
}
