#include "presets/SxPropertySet.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    SxPropertySet set;
    set.readBinary (in);
    // Whatever was read must write out again.
    juce::MemoryOutputStream out;
    set.writeBinary (out);
    return 0;
}
