/*
 * Builds the reader order, the extension list and the texts derived from them out of what
 * OpenImageIO reports about itself. One parser turns the library's extension text into pairs of
 * reader and extensions; the reader order and the extension list are each computed from it on
 * first use and then kept for the life of the program. The chooser patterns, the name test and the
 * MIME line all follow the extension list, while the message text follows the reader order. A
 * change to the parser's filter therefore shows up in all of them.
 */
#include "platform/PhotoFormats.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>

namespace quillet::platform::photoFormats
{
namespace
{
/** Readers that do not hold photos: video files, volumes and the library's
    test and terminal formats. */
bool isPhotoReader (const std::string& name)
{
    // Everything not named here passes, so a reader added to the library is taken as a photo
    // reader until it is listed.
    return name != "ffmpeg" && name != "openvdb" && name != "null" && name != "term";
}

// Pairs a library reader name with the text shown for it. The match is exact, so the reader name
// must be spelt as the library spells it.
struct Named
{
    const char* reader;
    const char* text;
};

// The names users know; a reader not listed is named by its own name.
constexpr Named readerTexts[] = {
    { "jpeg", "JPEG" },       { "png", "PNG" },           { "tiff", "TIFF" },   { "bmp", "BMP" },
    { "psd", "PSD" },         { "jpeg2000", "JPEG 2000" }, { "raw", "NEF, CR2 and other camera raw files" },
    { "heif", "HEIC, HEIF, AVIF" }, { "webp", "WebP" },   { "gif", "GIF" },     { "openexr", "OpenEXR" },
    { "jxl", "JPEG XL" },     { "cineon", "Cineon" },     { "hdr", "Radiance HDR" }, { "softimage", "Softimage" },
    { "targa", "Targa" },     { "zfile", "ZFile" },
};

// Pairs one lower-case extension with its MIME type. Extensions sharing a type need only one row:
// "jpg" stands for "jpeg" as well, which keeps the type from appearing twice.
struct Typed
{
    const char* extension;
    const char* mimeType;
};

// The desktop's names for the types, the original ones first.
constexpr Typed mimeTypes[] = {
    { "jpg", "image/jpeg" },          { "png", "image/png" },           { "tif", "image/tiff" },
    { "bmp", "image/bmp" },           { "nef", "image/x-nikon-nef" },   { "cr2", "image/x-canon-cr2" },
    { "psd", "image/vnd.adobe.photoshop" }, { "jp2", "image/jp2" },     { "heic", "image/heic" },
    { "heif", "image/heif" },         { "avif", "image/avif" },         { "webp", "image/webp" },
    { "gif", "image/gif" },           { "exr", "image/x-exr" },         { "jxl", "image/jxl" },
    { "dng", "image/x-adobe-dng" },   { "cr3", "image/x-canon-cr3" },   { "crw", "image/x-canon-crw" },
    { "arw", "image/x-sony-arw" },    { "sr2", "image/x-sony-sr2" },    { "srf", "image/x-sony-srf" },
    { "orf", "image/x-olympus-orf" }, { "rw2", "image/x-panasonic-rw2" }, { "raf", "image/x-fuji-raf" },
    { "pef", "image/x-pentax-pef" },  { "srw", "image/x-samsung-srw" }, { "nrw", "image/x-nikon-nrw" },
    { "kdc", "image/x-kodak-kdc" },   { "dcr", "image/x-kodak-dcr" },   { "mrw", "image/x-minolta-mrw" },
    { "erf", "image/x-epson-erf" },   { "3fr", "image/x-hasselblad-3fr" }, { "x3f", "image/x-sigma-x3f" },
    { "hdr", "image/vnd.radiance" },  { "tga", "image/x-tga" },         { "ppm", "image/x-portable-pixmap" },
    { "pgm", "image/x-portable-graymap" }, { "pbm", "image/x-portable-bitmap" }, { "pnm", "image/x-portable-anymap" },
    { "ico", "image/vnd.microsoft.icon" }, { "dds", "image/x-dds" },    { "dpx", "image/x-dpx" },
    { "sgi", "image/x-sgi" },         { "fits", "image/fits" },         { "dcm", "application/dicom" },
};

/** "reader:ext,ext;reader:ext" as the library lists its readers' extensions. */
std::vector<std::pair<std::string, juce::StringArray>> libraryExtensions()
{
    std::vector<std::pair<std::string, juce::StringArray>> result;
    const juce::String list (OIIO::get_string_attribute ("extension_list"));
    for (const auto& entry : juce::StringArray::fromTokens (list, ";", ""))
    {
        // An entry such as "png:png" splits at its first colon into the reader name and its
        // comma-separated extensions.
        const auto name = entry.upToFirstOccurrenceOf (":", false, false).trim().toStdString();
        if (name.empty() || ! isPhotoReader (name))
            continue;
        // The extension list also covers formats the library can only write, so a name counts only
        // if it is among the input formats too.
        const auto readable = OIIO::get_string_attribute ("input_format_list");
        if (! juce::StringArray::fromTokens (juce::String (readable), ",", "").contains (juce::String (name)))
            continue;
        result.emplace_back (name, juce::StringArray::fromTokens (entry.fromFirstOccurrenceOf (":", false, false), ",", ""));
    }
    return result;
}
} // namespace

const std::vector<std::string>& libraryReaders()
{
    // Filled once, on the first call, and thread-safe as a local static. Later changes to the
    // library's attributes are not seen.
    static const std::vector<std::string> readers = []
    {
        // The quick, strict content checks first; the raw reader, which only
        // knows a file by opening it, last.
        std::vector<std::string> order { "jpeg", "png", "tiff", "bmp", "psd", "jpeg2000", "heif", "webp", "gif", "openexr" };
        std::vector<std::string> result;
        const auto available = libraryExtensions();
        // Readers can be left out when the library is built, so the preferred order is filtered by
        // what is really there.
        const auto has = [&available] (const std::string& name)
        { return std::any_of (available.begin(), available.end(), [&name] (const auto& e) { return e.first == name; }); };
        for (const auto& name : order)
            if (has (name))
                result.push_back (name);
        // Readers without a preferred place follow in the library's own order. The raw reader is
        // held back here so that the next step can put it at the very end.
        for (const auto& [name, extensions] : available)
            if (name != "raw" && std::find (result.begin(), result.end(), name) == result.end())
                result.push_back (name);
        if (has ("raw"))
            result.push_back ("raw");
        return result;
    }();
    return readers;
}

const juce::StringArray& extensions()
{
    static const juce::StringArray list = []
    {
        // These are listed whatever the library reports, and they fix the start of the order.
        // Library extensions are trimmed and lower-cased before the duplicate test, so "JPG" would
        // not be added beside "jpg".
        juce::StringArray result { "nef", "cr2", "jpeg", "jpg", "png", "tiff", "tif", "psd", "bmp" };
        for (const auto& [name, extensions] : libraryExtensions())
            for (const auto& extension : extensions)
                result.addIfNotAlreadyThere (extension.trim().toLowerCase());
        // Added by hand, because JPEG XL does not depend on the library having a reader for it.
        result.addIfNotAlreadyThere ("jxl");
        // Splitting can leave empty items. An empty extension would make a name ending in a dot
        // count as readable and add a bare "*." to the chooser patterns.
        result.removeEmptyStrings();
        return result;
    }();
    return list;
}

juce::String chooserPatterns()
{
    juce::StringArray patterns;
    for (const auto& extension : extensions())
        patterns.add ("*." + extension);
    return patterns.joinIntoString (";");
}

bool isReadableName (const juce::String& path)
{
    const auto dot = path.lastIndexOfChar ('.');
    // The dot must come after the last slash, so "trip.jpg/notes" is refused although it contains
    // a known extension. "holiday.JPG" passes because the comparison ignores case, and without a
    // slash the index is -1, which is below any dot.
    return dot >= 0 && path.lastIndexOfChar ('/') < dot && extensions().contains (path.substring (dot + 1), true);
}

juce::String namesForMessage()
{
    juce::StringArray names;
    // This order is for reading, not for trying files: raw stands among the well-known formats
    // here, while libraryReaders() keeps it last. The search below prevents the readers already
    // named from being added again.
    std::vector<std::string> readers { "jpeg", "png", "tiff", "bmp", "psd", "jpeg2000", "raw" };
    for (const auto& name : libraryReaders())
        if (std::find (readers.begin(), readers.end(), name) == readers.end())
            readers.push_back (name);
    readers.push_back ("jxl");
    for (const auto& name : readers)
    {
        const auto* known = std::find_if (std::begin (readerTexts), std::end (readerTexts),
                                          [&name] (const Named& n) { return name == n.reader; });
        // A reader without a row in the table still appears, in capitals: "sgi" becomes "SGI".
        names.add (known != std::end (readerTexts) ? juce::String (known->text) : juce::String (name).toUpperCase());
    }
    return names.joinIntoString (", ");
}

juce::String desktopMimeTypes()
{
    juce::String line;
    // Only types whose extension is readable in this build are written. An extension without a row
    // in the table adds nothing, so a newly supported format needs a row to appear here. The test
    // is case-sensitive, which works because both sides are lower case.
    for (const auto& typed : mimeTypes)
        if (extensions().contains (typed.extension))
            line << typed.mimeType << ";";
    return line;
}
} // namespace quillet::platform::photoFormats
