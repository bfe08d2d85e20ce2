/*
 * Turns a column and row into pixel rectangles by arithmetic alone: one helper grows a tile by a
 * margin and cuts it at the image, and inner, outer and apron sizes all derive from it. Column and
 * row are not range-checked.
 */
#include "imaging/GpuTileGrid.h"

#include <algorithm>

GpuTileGrid::GpuTileGrid (int width, int height, int side, int margin)
    : imageWidth (std::max (width, 0)),
      imageHeight (std::max (height, 0)),
      tileSize (std::max (side, 1)),
      apron (std::max (margin, 0)),
      columnCount (imageWidth > 0 && imageHeight > 0 ? countAlong (imageWidth, tileSize) : 0),
      rowCount (imageWidth > 0 && imageHeight > 0 ? countAlong (imageHeight, tileSize) : 0)
{
}

int GpuTileGrid::countAlong (int length, int side)
{
    // Rounds up: 4001 pixels at side 2000 give (4001 + 1999) / 2000 = 3 tiles, the last 1 pixel
    // wide.
    return (int) (((long long) length + side - 1) / side);
}

GpuTileRect GpuTileGrid::grown (int column, int row, long long margin) const
{
    const long long t = tileSize;
    const long long left = t * column, top = t * row;

    // With side 100, margin 10 and width 250, column 1 spans 90 to 209 and column 2 spans 190 to
    // 249.
    return { (int) std::max (left - margin, 0LL),
             (int) std::max (top - margin, 0LL),
             (int) std::min (left + t - 1 + margin, (long long) imageWidth - 1),
             (int) std::min (top + t - 1 + margin, (long long) imageHeight - 1) };
}

GpuTileRect GpuTileGrid::inner (int column, int row) const
{
    return grown (column, row, 0);
}

GpuTileRect GpuTileGrid::outer (int column, int row) const
{
    return grown (column, row, apron);
}

GpuTileAprons GpuTileGrid::apronsOf (int column, int row) const
{
    const GpuTileRect in = inner (column, row), out = outer (column, row);
    return { in.left - out.left, in.top - out.top, out.right - in.right, out.bottom - in.bottom };
}
