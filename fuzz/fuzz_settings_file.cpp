/*
 * Runs each input through the settings reader twice, from memory and from a private file, then
 * reads the file's thumbnail.
 */
#include "fuzz/FuzzSupport.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::usePrivateFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    SxPropertySet set;
    SxSettingsFile::read (in, set);

    // One name serves every input; writeFile truncates it, so no bytes of a longer predecessor
    // remain.
    const auto file = quillet::fuzz::privateFile ("fuzz.pre");
    if (quillet::fuzz::writeFile (file, data, size))
    {
        SxPropertySet fromFile;
        SxSettingsFile::read (file, fromFile);
        SxSettingsFile::readThumbnail (file);
    }
    return 0;
}
