#include "gpu/GPUImageLabCodeTable.h"

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRGBToLabColorConversion.h"
#include "gpu/GPUImageRawDataInput.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
/** Every colour once, in the look-up shader's cell order. */
std::vector<uint8_t> everyColour()
{
    constexpr int side = GPUImageLabCodeTable::side;
    std::vector<uint8_t> image ((size_t) side * side * 4);

    for (int y = 0; y < side; ++y)
    {
        uint8_t* out = image.data() + (size_t) y * side * 4;
        const int blue = y / 16, greenHigh = y % 16;

        for (int x = 0; x < side; ++x, out += 4)
        {
            // Bytes in upload order: alpha, red, green, blue.
            out[0] = 255;
            out[1] = (uint8_t) (x % 256);
            out[2] = (uint8_t) (greenHigh * 16 + x / 256);
            out[3] = (uint8_t) blue;
        }
    }

    return image;
}

/** Runs the search over every colour; the filter keeps the result in its
    framebuffer texture and is kept for the rest of the process. */
GLuint fillTable()
{
    if (GPUImageOpenGLESContext::maxTextureSize() < GPUImageLabCodeTable::side)
        return 0;

    auto search = std::make_unique<GPUImageRGBToLabColorConversion> (GPUImageRGBToLabColorConversion::Method::search);
    search->prepare();

    if (search->getProgram() == nullptr || ! search->getProgram()->isInitialized())
        return 0;

    {
        const auto colours = everyColour();
        GPUImageRawDataInput input;
        input.connectTarget (search.get());

        if (! input.uploadBytes (colours.data(), GPUImageLabCodeTable::side, GPUImageLabCodeTable::side))
            return 0;

        input.pushFrame();
        input.disconnectAll();
    }

    const GLuint table = search->resultTexture();
    glBindTexture (GL_TEXTURE_2D, table);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture (GL_TEXTURE_2D, 0);

    // Kept until exit, like the context: the table lives in its framebuffer.
    // Held through a static so that leak checkers see it as reachable.
    static GPUImageRGBToLabColorConversion* keptSearch = nullptr;
    keptSearch = search.release();
    return table;
}
} // namespace

GLuint GPUImageLabCodeTable::texture()
{
    static bool attempted = false;
    static GLuint table = 0;

    if (! attempted)
    {
        attempted = true;
        table = fillTable();
    }

    return table;
}
