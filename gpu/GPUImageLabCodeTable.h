#pragma once

#include "gpu/GLIncludes.h"

/** The 8-bit Lab code of every 8-bit sRGB colour, as the code search of
    GPUImageRGBToLabColorConversion finds it, in one 4096 x 4096 texture
    (nearest filtering; the cell of each colour is given in
    GPUImageRGBToLabTableLookup.frag).

    The search costs dozens of power functions per pixel and the effect
    converts every stroke pass to Lab; a software rasteriser spends a fifth
    of a pass there. The table is filled once per process by running that
    same search over an image holding every colour once (about as much work
    as converting a 16-megapixel photo), so a look-up gives exactly the
    search's code. It takes 64 MB for the rest of the process.

    Use under the GPU lock with the shared context acquired. */
class GPUImageLabCodeTable
{
public:
    /** The table's texture, filled on first use; 0 when it cannot be made
        (texture limit below 4096, or the search program failed). */
    static GLuint texture();

    /** Side of the table in texels. */
    static constexpr int side = 4096;
};
