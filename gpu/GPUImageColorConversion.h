#pragma once

#include "gpu/GPUImageFilter.h"

/** The common base of the Lab conversions: a per-pixel colour conversion
    whose program is shared through the program cache from construction on. */
class GPUImageColorConversion : public GPUImageFilter
{
public:
    GPUImageColorConversion();

protected:
    /** Builds the program: the channel-order prelude, the Lab functions and the body file. */
    bool initConversion (const char* bodyFileName);
};
