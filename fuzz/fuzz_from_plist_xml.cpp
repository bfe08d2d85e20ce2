#include "fuzz/FuzzSupport.h"
#include "presets/SxPropertySet.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    SxPropertySet set;
    if (set.fromPlistText (quillet::fuzz::textOf (data, size)))
        set.toPlistText();
    return 0;
}
