/*
 * Checks the arithmetic of tiling on plain numbers and small images, without a GPU context. A grid
 * cuts an image into inner tiles that cover it without overlap and widens each by an apron, cut at
 * the image border, to the outer tile that is rendered. planGpuTiles picks the tile side and apron
 * from the wanted size, the texture limit and the testing limit, a shared setting that must go
 * back to 0. companionTile then cuts a second picture to match a tile's area.
 */
#include "imaging/GpuTiling.h"
#include "imaging/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Rectangles are left, top, right, bottom with the last pixel included: a 1500 x 1000 image is {
// 0, 0, 1499, 999 }. The aprons follow the same order and say how far outer reaches beyond inner
// on each side.
struct TileCase
{
    int column, row;
    GpuTileRect inner, outer;
    GpuTileAprons aprons;
};

// The tiles listed may be a selection: the two by two case checks two of its four.
struct GridCase
{
    const char* name;
    int width, height, tileSize, apron;
    int columns, rows;
    std::vector<TileCase> tiles;
};

uint32_t argb (int a, int r, int g, int b)
{
    return (uint32_t) a | (uint32_t) r << 8 | (uint32_t) g << 16 | (uint32_t) b << 24;
}
} // namespace

TEST (GpuTilingGrid, CountsInnerAndOuterTilesAndAprons)
{
    // Take the 10 x 5 image with tiles of 4 and an apron of 6. Tile (1, 0) has the inner columns 4
    // to 7; 4 - 6 is cut to 0 and 7 + 6 to 9, which leaves aprons of 4 on the left and 2 on the
    // right.
    const GridCase cases[] = {
        { "preview is one tile", 1500, 1000, 2000, 40, 1, 1,
          { { 0, 0, { 0, 0, 1499, 999 }, { 0, 0, 1499, 999 }, { 0, 0, 0, 0 } } } },
        { "three side by side", 4500, 1000, 2000, 50, 3, 1,
          { { 0, 0, { 0, 0, 1999, 999 }, { 0, 0, 2049, 999 }, { 0, 0, 50, 0 } },
            { 1, 0, { 2000, 0, 3999, 999 }, { 1950, 0, 4049, 999 }, { 50, 0, 50, 0 } },
            { 2, 0, { 4000, 0, 4499, 999 }, { 3950, 0, 4499, 999 }, { 50, 0, 0, 0 } } } },
        { "two by two, apron cut at the border", 4000, 3000, 2000, 107, 2, 2,
          { { 0, 0, { 0, 0, 1999, 1999 }, { 0, 0, 2106, 2106 }, { 0, 0, 107, 107 } },
            { 1, 1, { 2000, 2000, 3999, 2999 }, { 1893, 1893, 3999, 2999 }, { 107, 107, 0, 0 } } } },
        { "apron larger than the tile", 10, 5, 4, 6, 3, 2,
          { { 1, 0, { 4, 0, 7, 3 }, { 0, 0, 9, 4 }, { 4, 0, 2, 1 } },
            { 2, 1, { 8, 4, 9, 4 }, { 2, 0, 9, 4 }, { 6, 4, 0, 0 } } } },
        { "apron 0: outer is inner", 130, 64, 64, 0, 3, 1,
          { { 2, 0, { 128, 0, 129, 63 }, { 128, 0, 129, 63 }, { 0, 0, 0, 0 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const GpuTileGrid grid (c.width, c.height, c.tileSize, c.apron);
        EXPECT_EQ (grid.columns(), c.columns);
        EXPECT_EQ (grid.rows(), c.rows);

        for (const auto& tile : c.tiles)
        {
            EXPECT_EQ (grid.inner (tile.column, tile.row), tile.inner);
            EXPECT_EQ (grid.outer (tile.column, tile.row), tile.outer);
            EXPECT_EQ (grid.apronsOf (tile.column, tile.row), tile.aprons);
        }
    }
}

TEST (GpuTilingGrid, ImagesWithoutPixelsHaveNoTiles)
{
    // A negative side counts as no pixels, just like 0.
    for (const auto& size : { std::pair { 0, 100 }, std::pair { 100, 0 }, std::pair { -5, 7 } })
        EXPECT_EQ (GpuTileGrid (size.first, size.second, 2000, 10).tileCount(), 0);
}

// The rule to keep is that tile side plus two aprons fits the texture limit, whatever apron is
// asked for.
TEST (GpuTilingGrid, TileSideFollowsTheTextureLimitAndBoundsTheApron)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double huge = 1.0e300;

    struct Case
    {
        const char* name;
        int width, limit;
        double apron;
        GpuTextureShare share;
        int tileSize, apronUsed, columns;
    };

    // 95 % of 2048 is 1945.6, cut to 1945; with aprons of 20 the outer tile is 1985 wide. A huge
    // apron is held at a quarter of the limit, 512, and the tile shrinks to 1024, so that 1024 + 2
    // * 512 just fits 2048.
    const Case cases[] = {
        { "large limit: 2000", 4500, 16384, 20.0, GpuTextureShare::mostOfLimit, 2000, 20, 3 },
        { "95 % of a small limit", 4500, 2048, 20.0, GpuTextureShare::mostOfLimit, 1945, 20, 3 },
        { "the whole limit when asked", 4500, 2048, 0.0, GpuTextureShare::wholeLimit, 2000, 0, 3 },
        { "95 % of 1024", 4500, 1024, 0.0, GpuTextureShare::mostOfLimit, 972, 0, 5 },
        { "negative apron is none", 100, 16384, -30.0, GpuTextureShare::mostOfLimit, 2000, 0, 1 },
        { "apron that is not a number is none", 100, 16384, nan, GpuTextureShare::mostOfLimit, 2000, 0, 1 },
        { "huge apron bounded, tile shrinks to fit", 4500, 2048, huge, GpuTextureShare::mostOfLimit, 1024, 512, 5 },
        { "apron trimmed to its whole pixels", 100, 16384, 7.9, GpuTextureShare::mostOfLimit, 2000, 7, 1 },
        { "no texture limit, no tiles", 100, 0, 0.0, GpuTextureShare::mostOfLimit, 1, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const GpuTileGrid grid = planGpuTiles (c.width, 100, 2000, c.apron, c.limit, c.share);
        EXPECT_EQ (grid.columns(), c.columns);

        // With a texture limit of 0 there is no grid to measure, so that row's tile side and apron
        // are not compared.
        if (c.columns > 0)
        {
            EXPECT_EQ (grid.getTileSize(), c.tileSize);
            EXPECT_EQ (grid.getApron(), c.apronUsed);
            EXPECT_LE (grid.getTileSize() + 2 * grid.getApron(), c.limit) << "every outer tile fits the texture";
        }
    }
}

TEST (GpuTilingGrid, TestTileLimitLowersTheTileSide)
{
    // This test has no fixture to restore the limit, so it sets 0 itself before the second plan,
    // which must show the normal size again. With 64, 300 x 200 needs 5 columns and 4 rows.
    setGpuTileLimitForTesting (64);
    const GpuTileGrid limited = planGpuTiles (300, 200, 2000, 5.0, 16384);
    setGpuTileLimitForTesting (0);
    const GpuTileGrid normal = planGpuTiles (300, 200, 2000, 5.0, 16384);

    EXPECT_EQ (limited.getTileSize(), 64);
    EXPECT_EQ (limited.tileCount(), 5 * 4);
    EXPECT_EQ (normal.tileCount(), 1);
    EXPECT_EQ (gpuTileLimitForTesting(), 0);
}

TEST (GpuTilingGrid, CompanionOfTheImageSizeIsAnExactCut)
{
    SxImageRgbaBytes companion (20, 10);
    // Red grows with x up to 190 and green with y up to 180, so no two pixels are alike and a cut
    // shifted by one pixel would be noticed.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            companion.setPixel (argb (255, x * 10, y * 20, 7), x, y);

    // The area includes its last pixels: 5 to 14 is 10 columns, 2 to 8 is 7 rows.
    const auto tile = companionTile (companion, 20, 10, { 5, 2, 14, 8 });
    ASSERT_EQ (tile->width, 10);
    ASSERT_EQ (tile->height, 7);

    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ (tile->getPixel (x, y), companion.getPixel (x + 5, y + 2));
}

// A texture stretched over n pixels shows pixel x at texel (x + 0.5) * size / n - 0.5.
// Stretching the tile over its area must read the companion where stretching
// the whole companion over the whole image would.
TEST (GpuTilingGrid, CompanionTileStretchedOverItsAreaReadsLikeTheWholeCompanion)
{
    struct Case { int companionWidth, imageWidth; GpuTileRect area; };
    const Case cases[] = {
        { 100, 400, { 37, 0, 236, 0 } },   // a quarter size, as the orientation field of a photo
        { 100, 300, { 150, 0, 299, 0 } },
        { 250, 100, { 10, 0, 59, 0 } },    // larger than the image
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.companionWidth);
        // A ramp in units of companion pixels: green level = position.
        SxImageRgbaBytes companion (c.companionWidth, 1);
        // The widest ramp ends at 249, so positions still fit a byte.
        for (int x = 0; x < c.companionWidth; ++x)
            companion.setPixel (argb (255, 0, x, 0), x, 0);

        const auto tile = companionTile (companion, c.imageWidth, 1, c.area);
        // The tile has one pixel per image pixel of the area, not the companion's own resolution.
        ASSERT_EQ (tile->width, c.area.width());

        const double ratio = (double) c.companionWidth / c.imageWidth;

        for (int x = 0; x < c.area.width(); ++x)
        {
            // Reads the tile as a linear texture lookup does, held at the edge texels. The
            // neighbour is held too, so the last texel blends with itself.
            const double texel = std::clamp ((x + 0.5) * tile->width / c.area.width() - 0.5, 0.0, tile->width - 1.0);
            const int first = (int) texel, second = std::min (first + 1, tile->width - 1);
            const double weight = texel - first;
            const auto green = [&] (int i) { return (double) ((tile->getPixel (i, 0) >> 16) & 0xff); };
            const double read = green (first) * (1.0 - weight) + green (second) * weight;
            // For the first case, pixel 0 lies at 37.5 * 0.25 - 0.5 = 8.875 on the ramp. In the
            // second, the last pixel would land at 99.33 and is held at 99. The tolerance of one
            // level covers the rounding to bytes.
            const double wanted = std::clamp ((c.area.left + x + 0.5) * ratio - 0.5, 0.0, c.companionWidth - 1.0);

            ASSERT_NEAR (read, wanted, 1.0) << "pixel " << x;
        }
    }
}
