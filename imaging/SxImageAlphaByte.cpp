#include "imaging/SxImageAlphaByte.h"

#include <cstdlib>

SxImageAlphaByte::SxImageAlphaByte (int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    width = w;
    height = h;
    data = static_cast<uint8_t*> (std::calloc (byteCount(), 1));
}

SxImageAlphaByte::~SxImageAlphaByte()
{
    std::free (data);
}
