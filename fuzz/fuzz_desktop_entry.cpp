#include "platform/SxProShareApplicationFinder.h"

// A desktop entry of another program, and the command made from its Exec.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*> (data);
    if (! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return 0;
    const auto entry = juce::String::fromUTF8 (text, (int) size);
    if (const auto app = SxProShareApplicationFinder::parseEntry (entry, "com.nuvorasoftware.fuzz"))
        SxProShareApplicationFinder::commandForFile (app->exec, juce::File ("/tmp/picture.png"));
    SxProShareApplicationFinder::commandForFile (entry, juce::File ("/tmp/picture.png"));
    return 0;
}
