#pragma once

#include "presets/SxPropertySet.h"

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

/** A whole document in one file: the layer stack and the colour list (given
    by the caller as a property set), the unedited photo and its resolution.

    Written as a settings file (VER3). Read from VER3, VER2 and the legacy
    form that came before the settings file: 4 bytes, a zero-terminated
    property-list XML text, then the photo as a stream record. Nothing here
    touches a document; the caller replaces its own only after a read has
    fully succeeded. */
class ProjectFile
{
public:
    static constexpr const char* imagePrefix = "ORIG_IMAGE";
    static constexpr const char* widthDpiKey = "doc_WidthDPI";
    static constexpr const char* heightDpiKey = "doc_HeightDPI";
    static constexpr double defaultDpi = 72.0;

    /** Whether a name ends in ".nvp" or ".nvr" (any case). */
    static bool isProjectName (const juce::String& path);

    /** Why a photo of that size cannot go into a project, or empty when it
        can: the stored form carries at most 32767 pixels a side, and the
        reader refuses more pixel bytes than its limit. */
    static juce::String whyPhotoDoesNotFit (int width, int height);

    /** Appends the photo and the resolution to documentSet (which already
        holds the stack and the colour list, in that order) and writes it to
        target beside-and-rename, with thumbnailSource (may be null) as the
        thumbnail. Refuses a photo the reader would refuse, and a target the
        user marked read-only (its file or its folder). On failure the
        result names the reason and a previous file is left untouched. */
    static juce::Result write (const juce::File& target, SxPropertySet documentSet, const SxImageRgbaBytes& photo,
                               float dpiX, float dpiY, const SxImageRgbaBytes* thumbnailSource);

    struct Content
    {
        Content() = default;
        Content (Content&& other) noexcept;
        Content& operator= (Content&& other) noexcept;
        ~Content();
        Content (const Content&) = delete;
        Content& operator= (const Content&) = delete;

        /** Stack entries, colour list and whatever else the file held. */
        SxPropertySet set;
        /** Owned (one reference); null when the read failed. */
        SxImageRgbaBytes* photo = nullptr;
        float dpiX = (float) defaultDpi;
        float dpiY = (float) defaultDpi;
        /** For the user, empty on success. */
        juce::String error;

        bool isValid() const noexcept { return photo != nullptr && error.isEmpty(); }
    };

    /** Reads and checks everything (container or XML, the set, the photo).
        A project without a readable photo is refused. */
    static Content read (const juce::File& file);
    static Content read (juce::InputStream& stream);
};
