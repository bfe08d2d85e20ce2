#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quillet::platform
{
/** The formats a finished picture can be saved in. */
enum class ImageFileFormat
{
    jpeg,
    jpeg2000,
    png,
    tiff
};

/** The save format named by a file extension or a whole file name, ignoring
    case: jpg/jpeg, jp2, png, tif/tiff. Anything else gives no format. */
inline std::optional<ImageFileFormat> imageFileFormatForExtension (const juce::String& extensionOrFileName)
{
    const auto dot = extensionOrFileName.lastIndexOfChar ('.');
    const auto extension = (dot >= 0 ? extensionOrFileName.substring (dot + 1) : extensionOrFileName).toLowerCase();

    if (extension == "jpg" || extension == "jpeg")
        return ImageFileFormat::jpeg;
    if (extension == "jp2")
        return ImageFileFormat::jpeg2000;
    if (extension == "png")
        return ImageFileFormat::png;
    if (extension == "tif" || extension == "tiff")
        return ImageFileFormat::tiff;
    return std::nullopt;
}

/** The extension (lower case, without the dot) written for a format. */
inline const char* preferredExtension (ImageFileFormat format)
{
    switch (format)
    {
        case ImageFileFormat::jpeg:     return "jpg";
        case ImageFileFormat::jpeg2000: return "jp2";
        case ImageFileFormat::png:      return "png";
        case ImageFileFormat::tiff:     return "tiff";
    }
    return "";
}

/** True for the formats whose quality setting means something. */
inline bool formatHasQuality (ImageFileFormat format)
{
    return format == ImageFileFormat::jpeg || format == ImageFileFormat::jpeg2000;
}
} // namespace quillet::platform
