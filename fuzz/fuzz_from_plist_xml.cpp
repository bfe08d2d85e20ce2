/*
 * Parses each input as property list text and, when that succeeds, runs the writer on the
 * resulting set too.
 */
#include "fuzz/FuzzSupport.h"
#include "presets/SxPropertySet.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::useSmallPixelLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    SxPropertySet set;
    if (set.fromPlistText (quillet::fuzz::textOf (data, size)))
        set.toPlistText();
    return 0;
}
