#pragma once

#include "imaging/InclusiveRect.h"

/** Whole pixel positions with both ends inside, as the tiles are computed. */
struct GpuTileRect
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    InclusiveRect toInclusiveRect() const { return { (float) left, (float) top, (float) right, (float) bottom }; }
    bool operator== (const GpuTileRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

/** The overlap actually present on each side of a tile; tiles at the image
    border have none on that side. */
struct GpuTileAprons
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator== (const GpuTileAprons& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

/** How an image of width by height pixels is cut into square tiles of side
    tileSize for the GPU: ceil(width / tileSize) columns by ceil(height /
    tileSize) rows. The inner tile of column c, row r is what the tile
    contributes to the result; the outer tile adds up to `apron` pixels on
    every side (cut at the image border) so that filters reading neighbours
    see real pixels right up to the inner tile's edge.

    Arithmetic is done in 64 bits and the inputs are clamped (tile side at
    least 1, apron at least 0, an image with a side of 0 or less has no
    tiles), so absurd values give sane rectangles rather than overflow. */
class GpuTileGrid
{
public:
    GpuTileGrid (int imageWidth, int imageHeight, int tileSize, int apron);

    int columns() const { return columnCount; }
    int rows() const { return rowCount; }
    int tileCount() const { return columnCount * rowCount; }
    int getTileSize() const { return tileSize; }
    int getApron() const { return apron; }
    int getImageWidth() const { return imageWidth; }
    int getImageHeight() const { return imageHeight; }

    /** left = T c, top = T r, right and bottom the tile's last pixels, cut at the image. */
    GpuTileRect inner (int column, int row) const;
    /** The inner tile grown by the apron on every side, cut at the image. */
    GpuTileRect outer (int column, int row) const;
    /** inner.left - outer.left, inner.top - outer.top, outer.right - inner.right, outer.bottom - inner.bottom. */
    GpuTileAprons apronsOf (int column, int row) const;

private:
    static int countAlong (int length, int tileSize);
    GpuTileRect grown (int column, int row, long long margin) const;

    int imageWidth;
    int imageHeight;
    int tileSize;
    int apron;
    int columnCount;
    int rowCount;
};
