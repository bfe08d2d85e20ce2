#pragma once

#include "platform/ImageProperties.h"

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

/** Bringing a photo in: decoding (raw files included), the size limit, the
    metadata kept for the way out, and the unedited copy other features
    restore from. Nothing here touches the document: the caller changes it
    only once a photo has really been read. */
namespace quillet::app::photoInput
{
/** The raw copy of the unedited photo in the program's data folder. */
constexpr const char* uneditedCopyName = "origBeforeEdit.tmp";

/** Whether the text ends, after its last dot and in any case, with a photo
    type a drop or an open request may bring: the readable formats'
    extensions (platform/PhotoFormats.h), which the chooser offers too. */
bool isOpenablePhotoName (const juce::String& path);

/** Of paths handed over together (a drop, an open request), the first
    existing file, not a folder, with such a name; none when there is none.
    Relative paths are taken from the working folder. */
juce::File firstOpenablePhoto (const juce::StringArray& paths);

struct Photo
{
    /** Owned by the receiver (one reference); null on failure. */
    SxImageRgbaBytes* image = nullptr;
    quillet::platform::ImageProperties properties;
    /** Why it could not be read, for the user; empty on success. */
    juce::String error;
};

/** Decodes the file (photos larger than the decoder's limit are refused
    before their pixels are read); never changes anything else. */
Photo read (const juce::File& file);

/** What was written as the unedited copy of the current document, so a
    later reader can tell that the file is still that copy. */
struct UneditedCopy
{
    bool written = false;
    int width = 0;
    int height = 0;
    juce::Time modified;

    /** Whether the file is whole and is the copy written then: the size
        header, every pixel byte and the modification time. */
    bool isIntact() const;
};

/** Writes the unedited copy; when that fails the previous one is removed so
    that nothing restores another photo from it. */
UneditedCopy writeUneditedCopy (const SxImageRgbaBytes& image);

/** The folder the Get Photo chooser remembers, kept as a file address in a
    small defaults file beside the settings; the home folder when it is not
    set or no longer exists. */
juce::File lastChooserFolder (const juce::File& defaultsFile);
void rememberChooserFolder (const juce::File& defaultsFile, const juce::File& folder);
} // namespace quillet::app::photoInput
