#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** The one list of photo formats the program reads. The open dialog's filter,
    the drop test, the error text and the desktop entry's MimeType all follow
    it. It comes from the image library's own readers (plus JPEG XL, read here
    directly), so a format the library learns is offered without a change. */
namespace quillet::platform::photoFormats
{
/** Reader names of the image library that are used for photos, in the order
    their contents are tried; video and volume readers are left out. */
const std::vector<std::string>& libraryReaders();

/** Every readable extension, lower case without the dot: the original
    formats first (nef, cr2, jpeg, jpg, png, tiff, tif, psd, bmp), then the
    others. */
const juce::StringArray& extensions();

/** The file chooser's patterns ("*.nef;*.cr2;..."); the chooser ignores case. */
juce::String chooserPatterns();

/** Whether the text ends, after its last dot and in any case, with a readable
    extension. */
bool isReadableName (const juce::String& path);

/** The formats named for a user: "JPEG, PNG, TIFF, BMP, PSD, JPEG 2000, NEF,
    CR2, ..." */
juce::String namesForMessage();

/** The desktop entry's MimeType value, each type followed by ';'. */
juce::String desktopMimeTypes();
} // namespace quillet::platform::photoFormats
