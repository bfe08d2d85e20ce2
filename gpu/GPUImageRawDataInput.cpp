#include "gpu/GPUImageRawDataInput.h"

#include "gpu/GLDebugLog.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "imaging/SxImageRgbaBytes.h"

bool GPUImageRawDataInput::uploadBytes (const uint8_t* bytes, int width, int height)
{
    if (bytes == nullptr || width <= 0 || height <= 0)
        return false;

    GPUImageOpenGLESContext::makeCurrent();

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
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    glBindTexture (GL_TEXTURE_2D, 0);
    return true;
}

bool GPUImageRawDataInput::uploadImage (const SxImageRgbaBytes& image)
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
