#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quillet::platform
{
/** The formats a finished picture can be saved in, in the save menu's order. */
enum class ImageFileFormat
{
    jpeg,
    jpeg2000,
    png,
    tiff,
    webp,
    avif,
    jxl
};

/** The save format named by a file extension or a whole file name, ignoring
    case: jpg/jpeg, jp2, png, tif/tiff, webp, avif, jxl. Anything else gives no format. */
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
    if (extension == "webp")
        return ImageFileFormat::webp;
    if (extension == "avif")
        return ImageFileFormat::avif;
    if (extension == "jxl")
        return ImageFileFormat::jxl;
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
        case ImageFileFormat::webp:     return "webp";
        case ImageFileFormat::avif:     return "avif";
        case ImageFileFormat::jxl:      return "jxl";
    }
    return "";
}

/** True for the formats whose quality setting means something. */
inline bool formatHasQuality (ImageFileFormat format)
{
    return format != ImageFileFormat::png && format != ImageFileFormat::tiff;
}

/** True for the formats that are lossless at the top quality. */
inline bool formatIsLosslessAtBest (ImageFileFormat format)
{
    return format == ImageFileFormat::jpeg2000 || format == ImageFileFormat::webp || format == ImageFileFormat::jxl;
}
} // namespace quillet::platform
