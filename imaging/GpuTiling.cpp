#include "imaging/GpuTiling.h"

#include "gpu/GLIncludes.h"
#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageFilterGroup.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPUImageTexturePool.h"
#include "imaging/GpuFilterChain.h"
#include "imaging/PixelOperations.h"
#include "imaging/RowParallel.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
std::atomic<int> tileLimitForTesting { 0 };

/** Holds one use of the shared context for the length of a run. */
class ContextUse
{
public:
    ContextUse() : acquired (GPUImageOpenGLESContext::acquireContext()) {}
    ~ContextUse() { GPUImageOpenGLESContext::releaseContext(); }
    ContextUse (const ContextUse&) = delete;
    ContextUse& operator= (const ContextUse&) = delete;

    const bool acquired;
};

int textureLimit()
{
    GLint limit = 0;
    glGetIntegerv (GL_MAX_TEXTURE_SIZE, &limit);
    return (int) limit;
}

/** The filter whose framebuffer holds what an element hands on. */
GPUImageFilter* resultFilterOf (GPUImageOutput* element)
{
    if (auto* filter = dynamic_cast<GPUImageFilter*> (element))
        return filter;

    if (auto* group = dynamic_cast<GPUImageFilterGroup*> (element))
        return resultFilterOf (group->getTerminalFilter());

    return nullptr;
}

/** Reads the inner part of the rendered outer tile straight into its place
    in result, without an intermediate block. */
bool readInnerTile (GPUImageOutput& tail, const GpuTile& tile, SxImageRgbaBytes& result)
{
    GPUImageFilter* filter = resultFilterOf (&tail);
    if (filter == nullptr)
        return false;

    const GPUImageSize size = filter->framebufferSize();
    if ((int) size.width != tile.outer.width() || (int) size.height != tile.outer.height()
        || ! filter->bindOutputFramebuffer())
        return false;

    // Framebuffer row 0 is the tile's first uploaded row.
    glPixelStorei (GL_PACK_ALIGNMENT, 4);
    glPixelStorei (GL_PACK_ROW_LENGTH, result.width);
    glReadPixels (tile.aprons.left, tile.aprons.top, tile.inner.width(), tile.inner.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                  result.getLine (tile.inner.top) + (size_t) tile.inner.left * 4);
    glPixelStorei (GL_PACK_ROW_LENGTH, 0);
    return true;
}

/** The general read-back: the whole outer tile into the shared block, then its inner rows. */
void copyInnerTile (GPUImageOutput& tail, const GpuTile& tile, SxImageRgbaBytes& result)
{
    const GPUImagePixels pixels = tail.readPixels();

    if (pixels.data != nullptr && pixels.width == tile.outer.width() && pixels.height == tile.outer.height())
    {
        const size_t rowBytes = (size_t) tile.inner.width() * 4;

        for (int y = 0; y < tile.inner.height(); ++y)
            std::memcpy (result.getLine (tile.inner.top + y) + (size_t) tile.inner.left * 4,
                         pixels.data + (size_t) (y + tile.aprons.top) * (size_t) pixels.rowBytes + (size_t) tile.aprons.left * 4,
                         rowBytes);
    }

    tail.releasePixels();
}

void readBack (GPUImageOutput& tail, const GpuTile& tile, SxImageRgbaBytes& result)
{
    if (tile.tileCount == 1 && tail.readPixelsInto (result.span()))
        return;

    if (! readInnerTile (tail, tile, result))
        copyInnerTile (tail, tile, result);
}

/** One tile: a fresh chain, upload of the outer tile straight from input's
    rows, render, read back; everything is deleted on return. */
void runTile (const SxImageRgbaBytes& input, const GpuTile& tile, const GpuChainBuilder& build, SxImageRgbaBytes& result)
{
    GpuFilterChain chain;
    build (chain, tile);

    if (chain.isEmpty())
        return;

    // Declared after the chain so that it goes first.
    GPUImageRawDataInput upload;
    upload.connectTarget (chain.head());

    if (upload.uploadRegion (input.span(), tile.outer.left, tile.outer.top, tile.outer.width(), tile.outer.height()))
    {
        upload.pushFrame();
        readBack (*chain.tail(), tile, result);
    }

    upload.disconnectAll();
}

bool sharesPixels (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    return a.data == b.data;
}
} // namespace

GpuTileGrid planGpuTiles (int width, int height, int maxTile, double apron, int limit, GpuTextureShare share)
{
    limit = std::max (limit, 0);
    int side = std::min (maxTile, share == GpuTextureShare::wholeLimit ? limit : (int) (limit * 0.95));

    if (const int testLimit = tileLimitForTesting.load(); testLimit > 0)
        side = std::min (side, testLimit);

    // Aprons come from user lengths: bound them before they become integers.
    const double largest = limit / 4;
    const int margin = apron > 0.0 ? (int) std::min (apron, largest) : 0;
    side = std::min (side, limit - 2 * margin);

    if (side < 1)
        return GpuTileGrid (0, 0, 1, 0);

    return GpuTileGrid (width, height, side, margin);
}

void runTiledInto (SxImageRgbaBytes* result, const SxImageRgbaBytes* source, const GpuChainBuilder& build, int maxTile,
                   double apron, GpuTextureShare share)
{
    if (result == nullptr || source == nullptr || source->isEmpty() || ! build)
        return;

    if (result != source && (result->width != source->width || result->height != source->height))
        resize (result, source->width, source->height, resampleNone);

    const ContextUse context;
    if (! context.acquired)
        return;

    // The chains of all tiles render at (nearly) one size: their textures
    // are recycled from tile to tile and freed when the run ends.
    const GPUImageTexturePool::Scope texturePool;

    const GpuTileGrid grid = planGpuTiles (source->width, source->height, maxTile, apron, textureLimit(), share);
    if (grid.tileCount() == 0)
        return;

    // Tiles written into the source must not feed later tiles' aprons.
    std::unique_ptr<SxImageRgbaBytes> sourceCopy;
    const SxImageRgbaBytes* input = source;

    if (grid.tileCount() > 1 && sharesPixels (*result, *source))
    {
        sourceCopy = std::make_unique<SxImageRgbaBytes> (*source);
        input = sourceCopy.get();
    }

    for (int column = 0; column < grid.columns(); ++column)
    {
        for (int row = 0; row < grid.rows(); ++row)
        {
            GpuTile tile;
            tile.column = column;
            tile.row = row;
            tile.tileCount = grid.tileCount();
            tile.imageWidth = grid.getImageWidth();
            tile.imageHeight = grid.getImageHeight();
            tile.inner = grid.inner (column, row);
            tile.outer = grid.outer (column, row);
            tile.aprons = grid.apronsOf (column, row);

            runTile (*input, tile, build, *result);
        }
    }
}

void runTiled (SxImageRgbaBytes* image, const GpuChainBuilder& build, int maxTile, double apron, GpuTextureShare share)
{
    runTiledInto (image, image, build, maxTile, apron, share);
}

std::unique_ptr<SxImageRgbaBytes> companionTile (const SxImageRgbaBytes& companion, int imageWidth, int imageHeight,
                                                 const GpuTileRect& area)
{
    const int areaWidth = std::max (area.width(), 1), areaHeight = std::max (area.height(), 1);

    if (companion.isEmpty() || imageWidth <= 0 || imageHeight <= 0)
        return std::make_unique<SxImageRgbaBytes>();

    auto tile = std::make_unique<SxImageRgbaBytes> (areaWidth, areaHeight);

    if (companion.width == imageWidth && companion.height == imageHeight)
    {
        copySubRect (tile.get(), &companion, area.toInclusiveRect(), 0, 0);
        return tile;
    }

    // A texture stretched over n pixels shows pixel x at texel (x + 0.5) *
    // size / n - 0.5. The tile has one texel per pixel of the area, so each
    // pixel reads exactly the companion sample the whole companion stretched
    // over the whole image would give it: one interpolation, as without tiles.
    // (A tile at the companion's own density would be interpolated twice,
    // which blurs sharp content by tens of levels.)
    const double ratioX = (double) companion.width / imageWidth, ratioY = (double) companion.height / imageHeight;
    std::vector<float> columns ((size_t) areaWidth);

    for (int x = 0; x < areaWidth; ++x)
        columns[(size_t) x] = (float) ((area.left + x + 0.5) * ratioX - 0.5);

    RowParallel::forEachBand (areaHeight, tile->byteCount(), [&] (int first, int end)
    {
        for (int y = first; y < end; ++y)
        {
            const float row = (float) ((area.top + y + 0.5) * ratioY - 0.5);
            uint8_t* out = tile->getLine (y);

            for (int x = 0; x < areaWidth; ++x, out += 4)
            {
                const uint32_t word = sampleBilinear (&companion, columns[(size_t) x], row);
                std::memcpy (out, &word, 4);
            }
        }
    });

    return tile;
}

void setGpuTileLimitForTesting (int limit)
{
    tileLimitForTesting.store (std::max (limit, 0));
}

int gpuTileLimitForTesting()
{
    return tileLimitForTesting.load();
}
