#pragma once

#include "imaging/GpuTileGrid.h"

#include <functional>
#include <memory>

class GpuFilterChain;
class SxImageRgbaBytes;

/*  Runs GPU filter chains over images of any size, tile by tile. The tile side
    T is the smaller of the caller's maximum (2000 for the effect's
    operations) and 95 % of the GPU's texture limit (the whole limit for
    operations without an apron that ask for it). Tiles go column by column,
    within a column row by row; each gets a freshly built chain, is uploaded,
    rendered and read back, and its inner part lands in the result. When
    there is more than one tile and the result is the source, the tiles are
    taken from a copy, so that tiles already written never feed the apron of a
    later one. Each outer tile is uploaded straight from the image's rows (no
    cut-out block), and the chains' textures are recycled from tile to tile
    (GPUImageTexturePool) and freed when the run ends. With a single tile the
    result is read straight back into the destination.

    Every run acquires the shared GL context and releases it again; callers
    hold GPUImageOpenGLESContext::gpuLock(). Only this code loops over tiles. */

/** What a chain builder learns about the tile it builds for. */
struct GpuTile
{
    int column = 0;
    int row = 0;
    int tileCount = 1;
    int imageWidth = 0;
    int imageHeight = 0;
    GpuTileRect inner;
    GpuTileRect outer;     // what the chain receives
    GpuTileAprons aprons;

    bool coversWholeImage() const { return outer.left == 0 && outer.top == 0 && outer.width() == imageWidth && outer.height() == imageHeight; }
};

/** Appends one tile's filters (set up, not yet connected to any input) to the chain. */
using GpuChainBuilder = std::function<void (GpuFilterChain& chain, const GpuTile& tile)>;

/** Which share of the texture limit a tile may use. */
enum class GpuTextureShare
{
    mostOfLimit,    // 95 %: room for the framebuffers a chain needs
    wholeLimit
};

/** Processes image in place through chains from build. False when the GL
    work failed (no context, a tile that could not be uploaded or read
    back); a null or empty image is done at once. */
bool runTiled (SxImageRgbaBytes* image, const GpuChainBuilder& build, int maxTile, double apron,
               GpuTextureShare share = GpuTextureShare::mostOfLimit);

/** Processes source through chains from build into result, which first takes
    source's size when it differs (new pixels zeroed). result may be source.
    Null or empty sources leave result as it is. False as for runTiled. */
bool runTiledInto (SxImageRgbaBytes* result, const SxImageRgbaBytes* source, const GpuChainBuilder& build,
                   int maxTile, double apron, GpuTextureShare share = GpuTextureShare::mostOfLimit);

/** The tiles of a width by height image for this texture limit. The apron,
    which may come from user-controlled lengths, is bounded to 0 .. limit / 4
    (not a number counts as 0), and T shrinks where T plus both aprons would
    not fit the limit, so every outer tile can be uploaded. */
GpuTileGrid planGpuTiles (int width, int height, int maxTile, double apron, int textureLimit,
                          GpuTextureShare share = GpuTextureShare::mostOfLimit);

/** The part of companion, an image stretched over a whole imageWidth by
    imageHeight image at its own size (an orientation field, a second image),
    that lies under area, at area's size: a GPU texture of it stretched over
    area reads, pixel for pixel, what the whole companion stretched over the
    whole image reads there. An exact cut when the sizes agree. */
std::unique_ptr<SxImageRgbaBytes> companionTile (const SxImageRgbaBytes& companion, int imageWidth, int imageHeight,
                                                 const GpuTileRect& area);

/** Tests only: a lower tile limit (0 for none), so that small images make many tiles. */
void setGpuTileLimitForTesting (int limit);
int gpuTileLimitForTesting();
